// The last install folder, remembered between runs in a file of the temporary folder.
#pragma once

#include <string>

// The memo's Windows path: the temporary folder's "droFFFF.TMP"; empty when the temporary folder
// cannot be used.
std::wstring FolderMemoPath();

// The remembered folder (GBK); empty when there is no memo or it cannot be read. Only a regular
// file of the user's own is read, without waiting on whatever else stands at its name. A memo
// longer than its 260-byte buffer is cut at 259 bytes.
std::string ReadFolderMemo();

// Replaces the memo with `folder` (GBK), without a terminator or line end, whole or not at all
// and never through a link. Failures are silent.
void WriteFolderMemo(const std::string& folder);
