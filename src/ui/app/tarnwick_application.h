#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace tarnwick {

class Prompter;
class QtPrompter;
class TFrmDoorDlg;
class TFrmGetLight;
class TFrmMain;
class TFrmMainPal;
class TFrmMapSize;
class TFrmMoveObj;
class TFrmObj;
class TFrmObjEdit;
class TFrmObjSet;
class TFrmScrollMap;
class TFrmSegment;
class TFrmSmTile;
class TFrmTile;
class TTAboutForm;

// The running editor: creates every window once, main window first, and links them. The other
// windows are children of the main window and live as long as it does.
class TarnwickApplication {
 public:
  // With no prompter the real message boxes and file dialogs are used.
  explicit TarnwickApplication(Prompter* prompter = nullptr);
  ~TarnwickApplication();
  TarnwickApplication(const TarnwickApplication&) = delete;
  TarnwickApplication& operator=(const TarnwickApplication&) = delete;

  TFrmMain& FrmMain() { return *frmMain_; }
  TFrmMainPal& FrmMainPal() { return *frmMainPal_; }
  TFrmObj& FrmObj() { return *frmObj_; }
  TFrmObjEdit& FrmObjEdit() { return *frmObjEdit_; }
  TFrmObjSet& FrmObjSet() { return *frmObjSet_; }
  TFrmTile& FrmTile() { return *frmTile_; }
  TFrmMapSize& FrmMapSize() { return *frmMapSize_; }
  TFrmSegment& FrmSegment() { return *frmSegment_; }
  TFrmSmTile& FrmSmTile() { return *frmSmTile_; }
  TFrmGetLight& FrmGetLight() { return *frmGetLight_; }
  TFrmDoorDlg& FrmDoorDlg() { return *frmDoorDlg_; }
  TFrmScrollMap& FrmScrollMap() { return *frmScrollMap_; }
  TFrmMoveObj& FrmMoveObj() { return *frmMoveObj_; }
  TTAboutForm& AboutForm() { return *aboutForm_; }

  // Every window in the order it was created.
  const std::vector<QWidget*>& Windows() const { return windows_; }

 private:
  template <typename Window, typename... Args>
  Window* Create(Args&&... args);

  std::unique_ptr<QtPrompter> ownPrompter_;
  std::unique_ptr<TFrmMain> frmMain_;
  TFrmMainPal* frmMainPal_ = nullptr;
  TFrmObj* frmObj_ = nullptr;
  TFrmObjEdit* frmObjEdit_ = nullptr;
  TFrmObjSet* frmObjSet_ = nullptr;
  TFrmTile* frmTile_ = nullptr;
  TFrmMapSize* frmMapSize_ = nullptr;
  TFrmSegment* frmSegment_ = nullptr;
  TFrmSmTile* frmSmTile_ = nullptr;
  TFrmGetLight* frmGetLight_ = nullptr;
  TFrmDoorDlg* frmDoorDlg_ = nullptr;
  TFrmScrollMap* frmScrollMap_ = nullptr;
  TFrmMoveObj* frmMoveObj_ = nullptr;
  TTAboutForm* aboutForm_ = nullptr;
  std::vector<QWidget*> windows_;
};

}  // namespace tarnwick
