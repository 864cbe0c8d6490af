#pragma once

#include <QRect>

namespace platform {

// Left, Top, Width and Height in twips over a rectangle in pixels, for a
// control or window that says which pixel rectangle stands for it and how a
// twips rectangle is applied. A rectangle set from code reads back exactly,
// twips that fall between pixels included, as long as the pixel rectangle it
// gave is unchanged; once that has been moved or sized otherwise, the pixels
// are read.
class TwipsGeometry {
 public:
  int Left() const { return Current().left; }
  int Top() const { return Current().top; }
  int Width() const { return Current().width; }
  int Height() const { return Current().height; }
  void SetLeft(int twips) { Change(&Twips::left, twips); }
  void SetTop(int twips) { Change(&Twips::top, twips); }
  void SetWidth(int twips) { Change(&Twips::width, twips); }
  void SetHeight(int twips) { Change(&Twips::height, twips); }

 protected:
  struct Twips {
    int left, top, width, height;
  };

  TwipsGeometry() = default;
  virtual ~TwipsGeometry() = default;
  TwipsGeometry(const TwipsGeometry&) = delete;
  TwipsGeometry& operator=(const TwipsGeometry&) = delete;

  // The pixel rectangle the twips stand for.
  virtual QRect GeometryPixels() const = 0;
  // Places the rectangle, and remembers it with the pixel rectangle it gave.
  virtual void ApplyGeometry(const Twips& t) = 0;

  void Remember(const Twips& t, const QRect& pixels) {
    set_ = t;
    setPixels_ = pixels;
  }
  // Takes a pixel rectangle as if it had been set from code.
  void RememberPixels(const QRect& pixels);
  const Twips& LastSet() const { return set_; }
  const QRect& LastSetPixels() const { return setPixels_; }

 private:
  static Twips ToTwips(const QRect& pixels);
  Twips Current() const;
  // Applies the rectangle read now with one of its values changed.
  void Change(int Twips::*value, int twips);

  Twips set_{};      // the twips last set from code
  QRect setPixels_;  // the pixel rectangle they gave
};

}  // namespace platform
