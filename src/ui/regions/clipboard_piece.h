#pragma once

#include <optional>

#include <QByteArray>
#include <QMimeData>

#include "core/regions/cell_clip.h"
#include "core/util/result.h"

class QClipboard;

namespace tarnwick {

// A copied piece on the system clipboard, in both its forms: the private one under its MIME type
// and the JSON text, each made the first time a reader asks for it, so that copying costs no
// more than taking the cells. A paste in this editor takes the cells themselves.
class ClipboardPiece : public QMimeData {
  Q_OBJECT

 public:
  explicit ClipboardPiece(CellClip clip);

  const CellClip& Clip() const { return clip_; }

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  CellClip clip_;
  mutable std::optional<QByteArray> binary_;
  mutable std::optional<QByteArray> text_;
};

// The piece becomes what the clipboard holds (an empty one changes nothing).
void PutOnClipboard(QClipboard& clipboard, CellClip clip);

// The piece the clipboard's data holds: this editor's own as it is, another editor's private
// form, or the JSON text form (another editor's, or one a person wrote). Data of another program,
// text that is not that JSON, and a piece larger than a whole map are refused with what is wrong,
// and `clip` is left as it was.
Result ReadClipboardPiece(const QMimeData* data, CellClip& clip);

}  // namespace tarnwick
