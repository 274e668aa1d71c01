/*
 * Turns drawing calls into plain values, so a test can compare what a renderer asked for without
 * any pixels. Each override of the canvas builds a CanvasCall through the same factories a test
 * uses for its expected calls, then appends it to one list, so order across images, text and lines
 * is kept. Zoom goes to a separate list and takes no part in comparing calls. Nothing clears
 * either list, so records build up over the canvas's life.
 */
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/render/canvas.h"

namespace tarnwick::testing {

// One call on the canvas, in a form tests can compare and print.
struct CanvasCall {
  // The values index the Names table in operator<<, so both must keep the same order.
  enum class Kind { Scaled, Transparent, Text, Line };
  Kind What = Kind::Scaled;
  int Library = -1;
  int X = 0;
  int Y = 0;
  int Image = -1;
  bool TopAnchored = true;
  std::string Label;
  int X1 = 0;
  int Y1 = 0;
  std::uint32_t Colour = 0;  // lines: 0 for the plain black line

  // Compares every field, including those a kind doesn't use; these match because the factories
  // leave them at fixed values.
  friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
  friend std::ostream& operator<<(std::ostream& out, const CanvasCall& call) {
    // Unused fields are printed too: Line(1, 2, 3, 4) gives Line(lib -1, 1,2, image -1, "", 3,4).
    static const char* const Names[] = {"Scaled", "Transparent", "Text", "Line"};
    out << Names[static_cast<int>(call.What)] << "(lib " << call.Library << ", " << call.X << "," << call.Y
        << ", image " << call.Image << (call.TopAnchored ? "" : ", bottom") << ", \"" << call.Label << "\", "
        << call.X1 << "," << call.Y1;
    // The stream keeps its number base, so without std::dec later integers would print in hex.
    if (call.Colour != 0) out << ", colour " << std::hex << call.Colour << std::dec;
    out << ")";
    return out;
  }

  static CanvasCall Make(Kind kind, int library, int x, int y, int image, bool top) {
    CanvasCall call;
    call.What = kind;
    call.Library = library;
    call.X = x;
    call.Y = y;
    call.Image = image;
    call.TopAnchored = top;
    return call;
  }
  static CanvasCall Scaled(int library, int x, int y, int image) {
    return Make(Kind::Scaled, library, x, y, image, true);
  }
  static CanvasCall Transparent(int library, int x, int y, int image, bool top = true) {
    return Make(Kind::Transparent, library, x, y, image, top);
  }
  static CanvasCall Text(int x, int y, std::string text) {
    CanvasCall call = Make(Kind::Text, -1, x, y, -1, true);
    call.Label = std::move(text);
    return call;
  }
  static CanvasCall Line(int x0, int y0, int x1, int y1) {
    CanvasCall call = Make(Kind::Line, -1, x0, y0, -1, true);
    call.X1 = x1;
    call.Y1 = y1;
    return call;
  }
  // With colour 0 the result equals Line's, so the two calls can't be told apart.
  static CanvasCall ColouredLine(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    CanvasCall call = Line(x0, y0, x1, y1);
    call.Colour = colour;
    return call;
  }
};

// Records every drawing call in order, with the zoom each image call was given.
class RecordingCanvas : public Canvas {
 public:
  void DrawScaled(int library, int x, int y, int image, double zoom) override {
    Calls.push_back(CanvasCall::Scaled(library, x, y, image));
    Zooms.push_back(zoom);
  }
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) override {
    Calls.push_back(CanvasCall::Transparent(library, x, y, image, topAnchored));
    Zooms.push_back(zoom);
  }
  void DrawText(int x, int y, const std::string& text) override { Calls.push_back(CanvasCall::Text(x, y, text)); }
  void DrawLine(int x0, int y0, int x1, int y1) override { Calls.push_back(CanvasCall::Line(x0, y0, x1, y1)); }
  void DrawColouredLine(int x0, int y0, int x1, int y1, std::uint32_t colour) override {
    Calls.push_back(CanvasCall::ColouredLine(x0, y0, x1, y1, colour));
  }

  std::vector<CanvasCall> OfKind(CanvasCall::Kind kind) const {
    std::vector<CanvasCall> result;
    for (const CanvasCall& call : Calls) {
      if (call.What == kind) result.push_back(call);
    }
    return result;
  }
  // Text and lines carry library -1, so asking for -1 returns those.
  std::vector<CanvasCall> OfLibrary(int library) const {
    std::vector<CanvasCall> result;
    for (const CanvasCall& call : Calls) {
      if (call.Library == library) result.push_back(call);
    }
    return result;
  }

  // How far pictures reach comes from these, when given.
  ImageLibraries* PictureLibraries() override { return Libraries; }

  std::vector<CanvasCall> Calls;
  // Grows only on image calls: after an image, a text and an image, Calls[2] pairs with Zooms[1].
  std::vector<double> Zooms;
  // Not owned; whoever sets it must keep the libraries alive while the canvas may hand them out.
  ImageLibraries* Libraries = nullptr;
};

}  // namespace tarnwick::testing
