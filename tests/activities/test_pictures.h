// Made-up picture files for the activity tests. Each picture is a solid block of one known
// colour, with its own number in the two top-left pixels (low, then high four bits), so a
// shot tells which picture lies where and in which colour.
#pragma once

#include <filesystem>
#include <set>
#include <string>

struct TestPicture {
  int number;  // 1 and up, in the order of the table
  int color;   // the block's colour, 1-15
};

// The picture of that file name ("a.GRF", "s1.GRF", "shoe.GRF"); throws for unknown names.
TestPicture PictureOf(const std::string& name);

// Writes all 47 picture files (cards 64 x 95 in 3046 bytes, icons 30 x 29 in 470 bytes) into
// folder, leaving out the names in missing.
void WriteTestPictures(const std::filesystem::path& folder, const std::set<std::string>& missing = {});

// A folder of its own, holding the pictures.
std::filesystem::path PictureFolder(const std::string& name, const std::set<std::string>& missing = {});
