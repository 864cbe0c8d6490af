/*
 * Checks which application is found as the desktop's default for a file name. The fixture points
 * the XDG variables at folders in a sandbox; the tests then write application entries and
 * association lists there and ask by extension. The answer depends on two things together: the
 * order in which the lists are searched, and whether the application a list names is installed.
 */
#include "platform/core/desktop_association.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/sandbox.h"
#include "support/scoped_env.h"

namespace {

using testing_support::ScopedEnv;

// The desktop's folders in a sandbox: config (XDG_CONFIG_HOME, set by the
// sandbox), etc (XDG_CONFIG_DIRS), home (XDG_DATA_HOME) and sys, before the
// system's own data folder, which holds the MIME database.
class DesktopAssociation : public ::testing::Test {
 protected:
  // The id may contain a slash, which puts the entry in a subfolder; the lists then name it with a
  // dash in that place.
  void Install(const char* folder, const char* id) const {
    box.write(QString::fromLatin1(folder) + QStringLiteral("/applications/") + QString::fromLatin1(id),
              "[Desktop Entry]\nType=Application\nName=x\nExec=true %f\n");
  }
  // Passes a bare name for which no file is made, so the type has to come from the extension.
  QString DefaultFor(const char* extension) const {
    return platform::DesktopDefaultApplication(QStringLiteral("file.") + QString::fromLatin1(extension));
  }

  // Declared before the variables below, since their values are built from its paths.
  testing_support::Sandbox box;
  ScopedEnv configDirs_{"XDG_CONFIG_DIRS", QFile::encodeName(box.path("etc"))};
  ScopedEnv dataHome_{"XDG_DATA_HOME", QFile::encodeName(box.path("home"))};
  ScopedEnv dataDirs_{"XDG_DATA_DIRS", QFile::encodeName(box.path("sys")) + ":/usr/share"};
  // Two desktops in order of preference; the first, in lower case, gives the name
  // test-mimeapps.list used below.
  ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", QByteArray("Test:Other")};
};

TEST_F(DesktopAssociation, TheFirstInstalledDefaultOfTheFirstListThatNamesOneWins) {
  Install("home", "viewer.desktop");
  Install("sys", "editor.desktop");
  Install("sys", "vendor/tool.desktop");  // the id vendor-tool.desktop
  // For text/plain, gone.desktop has no entry and viewer.desktop does, so the viewer wins, and the
  // added association to the editor does not override it. For image/png this list has nothing
  // installed to offer, so the search goes on to the one in etc.
  box.write("config/mimeapps.list",
            "[Added Associations]\ntext/plain=editor.desktop;\n"
            "[Default Applications]\ntext/plain=gone.desktop;viewer.desktop;\nimage/png=gone.desktop;\n");
  box.write("config/test-mimeapps.list", "[Default Applications]\ntext/html=vendor-tool.desktop\n");
  box.write("etc/mimeapps.list",
            "[Default Applications]\ntext/html=editor.desktop\nimage/png=editor.desktop\n");
  box.write("sys/applications/defaults.list", "[Default Applications]\nimage/x-xcf=editor.desktop\n");
  // The cache offers the viewer for image/x-xcf, but defaults.list names the editor and comes
  // first.
  box.write("sys/applications/mimeinfo.cache",
            "[MIME Cache]\nimage/x-xcf=viewer.desktop;\n"
            "application/x-lotus123=editor.desktop;\n");
  EXPECT_EQ(DefaultFor("txt"), "viewer.desktop") << "an application not installed is passed over";
  EXPECT_EQ(DefaultFor("TXT"), "viewer.desktop");
  EXPECT_EQ(DefaultFor("html"), "vendor-tool.desktop") << "the current desktop's own list first";
  EXPECT_EQ(DefaultFor("png"), "editor.desktop") << "a list of the system's config folders";
  EXPECT_EQ(DefaultFor("xcf"), "editor.desktop") << "defaults.list";
  EXPECT_EQ(DefaultFor("123"), "editor.desktop") << "an application that declares the type, under an alias";
}

TEST_F(DesktopAssociation, NoTypeOrNoApplicationGivesNothing) {
  // The default for application/octet-stream is installed below, yet an unknown extension must not
  // fall back to it. The lwp extension does have a type, but its application is not installed.
  box.write("config/mimeapps.list",
            "[Default Applications]\napplication/octet-stream=x.desktop\n"
            "application/vnd.lotus-wordpro=notinstalled.desktop\n");
  Install("home", "x.desktop");
  for (const char* extension : {"", "qvx-unknown", "lwp"})
    EXPECT_EQ(DefaultFor(extension), QString()) << extension;
  // A broken section header: what follows belongs to no section.
  const QByteArray junk("\x00\xff\n[Default Applications\napplication/vnd.lotus-wordpro=x.desktop\n", 65);
  // Replaces the earlier list. As x.desktop is installed, accepting the broken header would give a
  // result here. The array is built with its length, 65, because its first byte is zero and would
  // otherwise end the string.
  box.write("config/mimeapps.list", junk);
  EXPECT_EQ(DefaultFor("lwp"), QString()) << "junk";
}

}  // namespace
