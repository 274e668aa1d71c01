#include "ui/app/tarnwick_application.h"

#include <QApplication>

#include "ui/app/about_form.h"
#include "ui/app/main_window.h"
#include "ui/app/map_size_dialog.h"
#include "ui/app/move_obj_window.h"
#include "ui/app/prompter.h"
#include "ui/app/scroll_map_dialog.h"
#include "ui/objects/object_editor.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/segments/segment_window.h"
#include "ui/tools/door_dialog.h"
#include "ui/tools/light_dialog.h"

namespace tarnwick {

template <typename Window, typename... Args>
Window* TarnwickApplication::Create(Args&&... args) {
  auto* window = new Window(std::forward<Args>(args)..., frmMain_.get());
  windows_.push_back(window);
  return window;
}

TarnwickApplication::TarnwickApplication(Prompter* prompter) {
  QApplication::setApplicationName("Tarnwick");
  if (prompter == nullptr) {
    ownPrompter_ = std::make_unique<QtPrompter>();
    prompter = ownPrompter_.get();
  }
  frmMain_ = std::make_unique<TFrmMain>(*prompter);
  windows_.push_back(frmMain_.get());
  if (ownPrompter_) ownPrompter_->SetParent(frmMain_.get());

  TFrmMain& main = *frmMain_;
  frmMainPal_ = Create<TFrmMainPal>(static_cast<PaletteHost&>(main));
  frmObj_ = Create<TFrmObj>();
  frmObjEdit_ = Create<TFrmObjEdit>();
  frmObjSet_ = Create<TFrmObjSet>();
  frmTile_ = Create<TFrmTile>(static_cast<PaletteHost&>(main));
  frmMapSize_ = Create<TFrmMapSize>();
  frmSegment_ = Create<TFrmSegment>();
  frmSmTile_ = Create<TFrmSmTile>(static_cast<PaletteHost&>(main));
  frmGetLight_ = Create<TFrmGetLight>();
  frmDoorDlg_ = Create<TFrmDoorDlg>();
  frmScrollMap_ = Create<TFrmScrollMap>();
  frmMoveObj_ = Create<TFrmMoveObj>();
  aboutForm_ = Create<TTAboutForm>();

  MainWindowLinks links;
  links.mainPal = frmMainPal_;
  links.obj = frmObj_;
  links.objEdit = frmObjEdit_;
  links.objSet = frmObjSet_;
  links.tile = frmTile_;
  links.mapSize = frmMapSize_;
  links.segment = frmSegment_;
  links.smTile = frmSmTile_;
  links.scrollMap = frmScrollMap_;
  links.moveObj = frmMoveObj_;
  main.Link(links);
}

// The main window deletes its child windows.
TarnwickApplication::~TarnwickApplication() = default;

}  // namespace tarnwick
