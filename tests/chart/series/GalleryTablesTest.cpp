// The tables that run one test per gallery class name every class of the gallery, in its
// order: a class added to the gallery gets its tests, and none is run twice.
#include "tests/chart/series/GalleryTables.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <string>
#include <vector>

namespace {

class GalleryTables : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }
};

TEST_F(GalleryTables, NameEveryGalleryClass) {
    std::vector<std::string> Gallery, Rows;
    for (TClass C : GallerySeriesClasses())
        Gallery.push_back(C->Name);
    for (TGalleryRow R : GalleryRows)
        Rows.push_back(R()->Name);
    EXPECT_EQ(Rows, Gallery);
}

} // namespace
