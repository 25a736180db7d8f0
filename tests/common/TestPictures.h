#pragma once
// Pictures that tests draw for a person to look at: written as PNG files to the folder
// "pictures" of the test data directory ($ZEL_TEST_DATA, else /tmp/zel-test-data).
#include <string>

class TBitmap;

// Writes Bitmap to <test data>/pictures/<Name>.png and returns the path ("" on failure).
std::string SaveTestPicture(TBitmap* Bitmap, const std::string& Name);
