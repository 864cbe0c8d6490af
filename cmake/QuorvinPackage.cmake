# The Debian package: `cpack -G DEB` in a build folder. Library dependencies
# come from dpkg-shlibdeps; what the program finds at run time without linking
# it (Qt's platform plugins, GStreamer's plugins, fonts, the MIDI sound font)
# is declared here.
set(CPACK_PACKAGE_NAME quorvin)
set(CPACK_PACKAGE_VENDOR "Quorvin!! developers")
set(CPACK_PACKAGE_CONTACT "Quorvin!! developers <noreply@quorvin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file browser and quick viewer with a Japanese interface")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvin!! shows a drive list, a directory list and a file list on the left and\n\
shows the selected file at once on the right: text in Japanese and other\n\
encodings, BMP, DIB, ICO and WMF pictures, and WAV, MIDI and AVI files through\n\
a media control. It has a slide-show mode, ten directory shortcuts, a scratch\n\
text pane and file commands. Its interface is Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, qt6-image-formats-plugin-pdf, \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
gstreamer1.0-libav, gstreamer1.0-x, timgm6mb-soundfont | fluid-soundfont-gm, \
fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info")
include(CPack)
