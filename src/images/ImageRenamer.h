#pragma once

#include <string>

#include "platform/engine/Screen.h"

#include "platform/engine/Component.h"

namespace vitrina {

// Renames picture files of the data folder after a list, once, in its start step. Each line of
// the list is "entry;…;…;…;p4;p5;p6;p7;p8;p9": the files p4.jpg … p9.jpg become entry_4.jpg …
// entry_9.jpg. Names not found go to missing.txt in the same folder, one a line, which replaces
// any earlier one when the run ends.
//
// No file outside the folder is touched: a name holding "/", "\", ".." or a NUL, or an empty
// one, names no file (a field so named counts as missing; an entry so named skips its line with
// a warning). No file is overwritten: a move onto an existing file moves nothing, logs one error
// naming both files and ends the run without writing missing.txt, as does any other failed move.
// A line with fewer than ten fields is one warning naming its line number and is skipped; an
// empty text after the last line break is no line. UI thread only.
class ImageRenamer : public engine::Component {
 public:
  // The list file that, in the data folder, makes the app run a renamer at start.
  static constexpr const char* kListFile = "picture-renames.txt";
  static constexpr const char* kMissingFile = "missing.txt";

  // Set by the screen construction: the data folder followed by "/", and the list's text.
  std::string path;
  std::string famousTA;
  // The names not found so far, each followed by "\n".
  std::string missing;

  // For the screen construction: when the data folder (the runtime's os::DataFolder) holds
  // kListFile, adds a root "ImageRenamer" whose renamer runs that list in its start step, and
  // returns it; otherwise (or when the list cannot be read, logged) adds nothing and returns null.
  static ImageRenamer* AddIfListed(engine::Screen& screen);

  // Runs the list once. Returns false when the run ended early (missing.txt not written) or
  // missing.txt could not be written.
  bool RenameFiles();

 protected:
  void Start() override;
};

}  // namespace vitrina
