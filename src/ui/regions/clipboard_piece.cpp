/*
 * Offers copied cells to the clipboard in a private binary form and as JSON text, and reads cells
 * back from either. Encoding waits until a format is asked for. Reading tries the most direct
 * source first: the piece object itself, then the private bytes, then the text.
 */
#include "ui/regions/clipboard_piece.h"

#include <string>
#include <string_view>
#include <utility>

#include <QClipboard>
#include <QStringList>

#include "core/regions/clip_formats.h"

namespace tarnwick {

namespace {

QString PrivateType() { return QString::fromLatin1(ClipMimeType.data(), static_cast<qsizetype>(ClipMimeType.size())); }
QString TextType() { return QStringLiteral("text/plain"); }

QByteArray BytesOf(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ClipboardPiece::ClipboardPiece(CellClip clip) : clip_(std::move(clip)) {}

QStringList ClipboardPiece::formats() const { return {PrivateType(), TextType()}; }

bool ClipboardPiece::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

QVariant ClipboardPiece::retrieveData(const QString& mimeType, QMetaType type) const {
  if (mimeType == PrivateType()) {
    // Encoded at the first request and kept, so that later requests for this format reuse the
    // bytes.
    if (!binary_) binary_ = BytesOf(EncodeClipBinary(clip_));
    return *binary_;
  }
  if (mimeType != TextType()) return {};
  if (!text_) text_ = BytesOf(EncodeClipJson(clip_));
  if (type.id() == QMetaType::QString) return QString::fromUtf8(*text_);
  return *text_;
}

void PutOnClipboard(QClipboard& clipboard, CellClip clip) {
  if (clip.Empty()) return;
  // The clipboard owns the data from here.
  clipboard.setMimeData(new ClipboardPiece(std::move(clip)));
}

Result ReadClipboardPiece(const QMimeData* data, CellClip& clip) {
  // The cast gives null for null data as well as for another program's, so only a piece made in
  // this process skips decoding.
  if (const auto* own = qobject_cast<const ClipboardPiece*>(data)) {
    clip = own->Clip();
    return Result::Success();
  }
  if (data != nullptr && data->hasFormat(PrivateType())) {
    const QByteArray bytes = data->data(PrivateType());
    // A failure here is final: the text is not tried after private bytes that do not decode.
    return DecodeClipBinary(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), clip);
  }
  if (data == nullptr || !data->hasText()) return Result::Failure("the clipboard holds no cells and no text");
  // Each UTF-16 unit takes at least one byte in UTF-8, so a text with more units than the byte
  // limit is over it once converted too.
  const QString text = data->text();
  // Longer than any piece's text even counted in characters: not read any further.
  if (static_cast<std::size_t>(text.size()) > MaxClipJsonBytes) {
    return Result::Failure("the text is " + std::to_string(text.size()) + " characters, more than a whole map's " +
                           std::to_string(MaxClipJsonBytes) + " bytes");
  }
  const QByteArray utf8 = text.toUtf8();
  return DecodeClipJson(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), clip);
}

}  // namespace tarnwick
