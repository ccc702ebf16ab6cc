// What an installation holds, as paths under its prefix (the package holds the same under /usr).
#pragma once

#include <string>
#include <vector>

inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

inline std::vector<std::string> InstalledFiles() {
  std::vector<std::string> files = {
      "bin/abc-corner",
      "share/applications/abc-corner.desktop",
      "share/icons/hicolor/scalable/apps/abc-corner.svg",
      "share/metainfo/" ABC_APP_ID ".metainfo.xml",
      "share/man/man6/abc-corner.6.gz",
      "share/doc/abc-corner/ABC-CORNER.DOC",
      "share/doc/abc-corner/abc-corner.conf.example",
      "share/abc-corner/pictures/ABC-CORNER.DOC",
      "share/abc-corner/pictures/a.GRF",
      "share/abc-corner/pictures/9.GRF",
      "share/abc-corner/pictures/q1.GRF",
  };
  for (int size : IconSizes)
    files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/abc-corner.png");
#ifdef ABC_PICTURE_CONVERTER_INSTALLED
  files.push_back("bin/abc-corner-picture");
  files.push_back("share/man/man1/abc-corner-picture.1.gz");  // abc_install_manual(PAGE 1)
  files.push_back("share/doc/abc-corner/own-card.png");       // the card its manual page shows
#endif
  return files;
}
