#include <gtest/gtest.h>

#include <string>

#include "Folders.h"
#include "G32ImageList.h"
#include "PictureNames.h"
#include "UiData.h"

namespace {

// A picture renamed in the data or in the code must fail here, not fall back silently
// to a drawn stand-in at run time.
TEST(ShippedPictures, EveryNameTheWindowsAskForIsInTheDataFiles) {
    SetProgramFolder(QUORVEL_DIR);
    ResetUiPictures();
    for (std::string_view name : pic::kUiData) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(UiPicture(name).isNull()) << "missing from Data/ui.dat";
    }
    TG32ImageList graphics;
    graphics.Items.LoadFile(DataFolder() + "graphics.dat");
    for (std::string_view name : pic::kGraphicsData) {
        SCOPED_TRACE(std::string(name));
        EXPECT_GE(graphics.Items.PictureIndex(name), 0) << "missing from Data/graphics.dat";
    }
    ResetUiPictures();
    SetProgramFolder("");
}

}  // namespace
