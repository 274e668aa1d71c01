#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <QMainWindow>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/view_state.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "ui/palettes/palette_host.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;

namespace tarnwick {

class MapPaint;
class MouseDispatch;
class Prompter;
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

// The windows the main window reaches; created after it, so linked once they all exist. Any
// may be missing (tests build only what they need): the commands that use it then do nothing.
struct MainWindowLinks {
  TFrmMainPal* mainPal = nullptr;
  TFrmObj* obj = nullptr;
  TFrmObjEdit* objEdit = nullptr;
  TFrmObjSet* objSet = nullptr;
  TFrmTile* tile = nullptr;
  TFrmMapSize* mapSize = nullptr;
  TFrmSegment* segment = nullptr;
  TFrmSmTile* smTile = nullptr;
  TFrmScrollMap* scrollMap = nullptr;
  TFrmMoveObj* moveObj = nullptr;
};

// What the main window needs of segment editing: saving the 3 x 3 window and its names.
class SegmentEditingLink {
 public:
  virtual ~SegmentEditingLink() = default;
  virtual void SaveSegmentWindow() = 0;
  virtual std::string TopLeftSegmentName() const = 0;
};

// The editor's main window: owns the map document, the view and tool state, the generator and
// the twenty image libraries, and carries the document commands.
class TFrmMain : public QMainWindow, public EditorHost, public PaletteHost {
  Q_OBJECT

 public:
  // Runs FormCreate: the defaults, the libraries from the working directory, an empty map.
  explicit TFrmMain(Prompter& prompter, QWidget* parent = nullptr);
  ~TFrmMain() override;

  void Link(const MainWindowLinks& links);
  void SetSegmentEditingLink(SegmentEditingLink* link) { segmentLink_ = link; }

  MapDocument& Document() { return doc_; }
  ViewState& View() { return view_; }
  ImageLibraries& Libraries() { return libs_; }
  ProgramRandom& Random() { return random_; }
  MouseDispatch& Dispatch() { return *dispatch_; }
  bool ObjectViewNormalSize() const;

  // EditorHost
  void RedrawCells(int col, int row, int colSpan, int rowSpan) override;
  void DrawCellObject(int col, int row) override;
  void RepaintMap() override;
  void ShowStatus(const std::string& text) override;
  void PreviewChanged() override;
  void Beep() override;
  int SelectedTile() const override;
  std::int32_t SelectedObject() const override { return -1; }
  const ObjectSet* CurrentObjectSet() const override { return nullptr; }
  std::int32_t AskLight(std::int32_t value) override { return value; }
  bool AskDoor(std::uint8_t&, std::uint8_t&) override { return false; }

  // PaletteHost
  ToolState& Tools() override { return tools_; }
  TQbImages& TilesLibrary() override { return libs_.Tiles(); }
  TQbImages& SmallTilesLibrary() override { return libs_.SmTiles(); }
  void ShowNormalToolPressed() override;
  std::string StartDirectory() const override { return startDirectory_; }

  // Document commands.
  bool AskToSave();
  void ResetMap();
  void New1Click();
  void Open1Click();
  void OpenOldFormatFile1Click();
  void OldFromatBatchConvert1Click();
  void Save1Click();
  bool SaveAs1Click();
  void SaveToBitmap1Click();
  void Exit1Click();
  void Resize1Click();
  void MapScroll1Click();
  void CellMove1Click();
  void Timer1Timer();
  void ZoomInClick();
  void ZoomOutClick();
  // The paint area sized for the map at the current zoom.
  void SizeMapPaint();

  // Controls, named as the window's design names them.
  QWidget* Panel1;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton6;
  QToolButton* SpeedButton4;
  QToolButton* SpeedButton5;
  QButtonGroup* ToolButtons;
  QToolButton* ZoomIn;
  QToolButton* ZoomOut;
  QToolButton* BtnLeftSeg;
  QToolButton* BtnUpSeg;
  QToolButton* BtnDownSeg;
  QToolButton* BtnRightSeg;
  QScrollArea* MainScroll;
  MapPaint* MapPaintArea;
  QLabel* LbXY;
  QLabel* LbMapName;
  QLabel* Label2;
  QLabel* Label1;
  QTimer* Timer1;

  QAction* New1;
  QAction* ClearEditSegments1;
  QAction* NewSegmentMap1;
  QAction* Resize1;
  QAction* Open1;
  QAction* OpenOldFormatFile1;
  QAction* Save1;
  QAction* SaveAs1;
  QAction* OldFromatBatchConvert1;
  QAction* SaveToBitmap1;
  QAction* Exit1;
  QAction* Tile1;
  QAction* TileDetail1;
  QAction* ObjectSet1;
  QAction* Object1;
  QAction* SmallTile1;
  QAction* RunObjEditer1;
  QMenu* Tool1;
  QAction* DrawBigTile1;
  QAction* DrawObject1;
  QAction* DrawObjectTileSet1;
  QAction* DrawSmTile1;
  QAction* SetLightEffect1;
  QAction* UpdateDoor1;
  QActionGroup* DrawModeItems;
  QAction* MapScroll1;
  QAction* CellMove1;
  QAction* ShowBackgroundTile1;
  QAction* ShowMiddleTile1;
  QAction* ShowObject1;
  QAction* ShowAttribMarks1;
  QAction* MiddleTransparent1;
  QAction* ObjectViewNormalSize1;
  QAction* N10;

  // The window's outer size as the layout and drawing rules see it.
  QSize OuterSize() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolBar(QWidget* client);
  void BuildMenus();
  void BuildMapArea(QWidget* client);
  void FormShow();
  void FormResize();
  void OpenLibraries();
  void OpenMapFile(bool oldFormat);
  bool RefuseWhileSegmentEditing();
  void ApplyZoom(double zoom);
  void ShowBackgroundTile1Click(QAction* item);
  void ShowToolWindow(QWidget* window);
  void DrawObject1Click(QAction* item);
  void MoveObjects(std::int32_t image, std::int32_t rows);
  void RemoveObjects(std::int32_t image);
  void AfterBulkCommand(bool changed);
  QAction* AddDrawModeItem(QMenu* menu, const char* caption, DrawMode mode);
  QAction* AddViewSwitch(QMenu* menu, const char* caption, bool ViewState::*flag);
  QToolButton* AddToolButton(const char* caption, int left, int top, ToolMode mode);
  QToolButton* AddPlainButton(const char* caption, int left, int top, int width, int height);

  Prompter& prompter_;
  MapDocument doc_;
  ViewState view_;
  ToolState tools_;
  ProgramRandom random_;
  ImageLibraries libs_;
  std::unique_ptr<MouseDispatch> dispatch_;
  std::string startDirectory_;
  std::string libraryErrors_;
  MainWindowLinks links_;
  SegmentEditingLink* segmentLink_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tarnwick
