#pragma once

#include <QProxyStyle>

namespace platform {

// The program's widget style: the platform's default, with the controls' own
// pictures where the default would load them from files. Every menu bar asks
// for its extension button's icon as it is made, and the default style reads
// it through the image plugins, which loads every one of them at start.
// Install it before the first widget is made.
class ProgramStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace platform
