#pragma once
// Pictures that tests draw for a person to look at: written as PNG files to the folder
// "pictures" of the test data directory ($ZEL_TEST_DATA, else /tmp/zel-test-data); and the
// pixel counts that tests assert on such pictures.
#include <functional>
#include <string>
#include <vector>

class TBitmap;

// Writes Bitmap to <test data>/pictures/<Name>.png and returns the path ("" on failure).
std::string SaveTestPicture(TBitmap* Bitmap, const std::string& Name);

// The colours of Bitmap's pixels as colour values (red in the low byte), row by row.
std::vector<int> PixelColors(TBitmap* Bitmap);
// How many pixels hold a colour for which Test is true.
int CountPixels(const std::vector<int>& Colors, const std::function<bool(int Color)>& Test);
// How many pixels differ between two pictures of one size (all of them when sizes differ).
int DifferentPixels(const std::vector<int>& A, const std::vector<int>& B);
