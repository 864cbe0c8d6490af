#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/core/base/error.h"
#include "platform/core/drives/drives.h"
#include "support/drive_map.h"

namespace testing_support {

// A drive map (see DriveMap), the drives on it, and a window for the lists.
class ListTest : public ::testing::Test {
 protected:
  void MakeDrives() { drives = std::make_unique<platform::Drives>(map.windowsDir()); }

  // The names a list view shows, top to bottom.
  static QStringList Shown(const QAbstractItemView* view) {
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(); ++r) rows << view->model()->index(r, 0).data().toString();
    return rows;
  }

  // Where a row is on screen, once the view has laid out its rows.
  static QPoint RowCenter(QAbstractItemView* view, int row) {
    view->doItemsLayout();
    return view->visualRect(view->model()->index(row, 0)).center();
  }

  static int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::Error& e) {
      return e.number();
    }
    return 0;
  }

  DriveMap map;
  std::unique_ptr<platform::Drives> drives;
  QWidget window;
};

}  // namespace testing_support
