/*
 * Checks the resources built into the plug-in's module: layouts, control archives, texts and
 * icons. Layouts are opened with Show or read as script streams through mDialog, while icons are
 * read from the module as bytes. Damaged copies are made in memory and given straight to
 * UI_NodeBuilder.
 */
#include "UITest.h"

#include "KestrelResources.h"

#include "velaui/Skins.h"

namespace Testing {
namespace {

using namespace velaui::ui;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using velaui::skins::core::SkinManager;

using Resources = UITest;

TEST_F(Resources, EveryWindowFitsItsScreenAndCutsNothingOff)
{
    const struct
    {
        const char* mLayout;
        const char* mTree;
        int mScreenWidth;
    } cases[] = {{"KestrelSetup", "VPP2Controls", 1280},
                 {"KestrelSetup", "LegacyControls", 1280},
                 {"KestrelSetupLarge", "VPP2Controls", 1301},
                 {"KestrelSetupWhiteBalance", "", 1280}};

    for (const int skin : {6, 7})
    {
        // Set before the window opens, because BuildArchive picks the archive variant by the
        // running skin.
        SkinManager::SetSkinVersion(skin);
        for (const auto& window : cases)
        {
            SCOPED_TRACE(testing::Message() << window.mLayout << ' ' << window.mTree << " in skin " << skin);
            mDialog = std::make_shared<BareDialog>();
            // Initialize reads the name while the window is being built, so it has to be set
            // before Show.
            mDialog->mTreeName = window.mTree;
            const auto check = [&](UIWindow& ioWindow) {
                EXPECT_THAT(ioWindow.FindLayoutFaults(), IsEmpty());
                EXPECT_LE(ioWindow.Rect().mWidth, window.mScreenWidth);
                EXPECT_LE(ioWindow.Rect().mHeight, 960); // 1000, with a title bar.
            };
            Show(check, window.mLayout);
        }
    }
}

TEST_F(Resources, LayoutFaultsAreFound)
{
    Show([&](UIWindow& ioWindow) {
        // One label gives all three faults: too small for its text, 5 units past the left edge,
        // and on top of a neighbour. Were the finder to find nothing, the checks elsewhere for an
        // empty list would pass without meaning anything.
        mDialog->Get("kelvinLabel").UI_SetLocalRectF({-5, 30, 20, 20});
        EXPECT_THAT(ioWindow.FindLayoutFaults(),
                    testing::AllOf(Contains(HasSubstr("cuts off")), Contains(HasSubstr("sticks out")),
                                   Contains(HasSubstr("overlaps"))));
    });
}

TEST_F(Resources, TextsAreLocalised)
{
    Show([](UIWindow& ioWindow) {
        EXPECT_EQ(ioWindow.Title(), "Vireo VRW Source Settings");
        EXPECT_EQ(ioWindow["k3DLUTGroupSectionViewID"].Text(), "Creative 3D LUT");
        EXPECT_EQ(ioWindow["autoBalanceStaticTextID"].Text(), "Auto Balance:");
        EXPECT_THAT(ioWindow["selectTrackPopup"].Items(), testing::ElementsAre("Blend", "Smooth Motion"));
        EXPECT_EQ(ioWindow.Hidden("kCreativeLUTFilePath").Text(), "No File Path");
    });
}

TEST_F(Resources, EachIconComesInThreeScales)
{
    // A PNG holds its width as a big-endian 32-bit number in bytes 16 to 19. The widths here are
    // below 128, so this byte is the whole value, also where char is signed.
    constexpr std::size_t kLowByteOfWidth = 19;
    for (const std::string name : {"SP_Sampler_Lg_N_D", "SP_Sampler_Lg_S_D"})
    {
        // A width of 22 at 1.5 and 2 times gives 33 and 44.
        for (const auto& [suffix, width] : {std::pair{"", 22}, {"_AT_3TO2X", 33}, {"_AT_2X", 44}})
        {
            std::vector<char> png;
            ASSERT_TRUE(velacore::utility::GetBinaryFromModule(Kestrel::Dialog::GetThisModuleHandle(), name + suffix,
                                                               "png", png));
            EXPECT_TRUE(mDialog->GetDrawSupplier()->NewImageFromPNG(png));
            EXPECT_EQ(png.at(kLowByteOfWidth), width);
        }
    }
}

TEST_F(Resources, AMissingOneGivesNothingAndADamagedOneAnError)
{
    std::stringstream script;
    // Names are looked up by kind: VPP2Controls is an archive and no layout, KestrelSetup the
    // reverse.
    EXPECT_FALSE(mDialog->GetScriptStream("VPP2Controls", script));
    NodeMap nodes;
    EXPECT_FALSE(BuildArchive("KestrelSetup", nodes));

    ASSERT_TRUE(mDialog->GetScriptStream("KestrelSetup", script));
    const std::string whole = script.str();
    const auto replaced = [&](std::string_view inOld, std::string_view inNew) {
        // Changes the last match; text that is not there makes replace throw std::out_of_range, so
        // damage that did not happen fails the test.
        return std::string(whole).replace(whole.rfind(inOld), inOld.size(), inNew);
    };
    // In turn: cut in half, a number with a stray letter, an unknown class and a broken child key.
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), replaced("<float>", "<float>x"),
          replaced("UI_Button</ustring>", "UI_Knob</ustring>"), replaced("child-3", "child-x")})
    {
        EXPECT_THROW(UI_NodeBuilder(damaged).Build(nodes), velacore::config::vela_exception);
        EXPECT_THAT(nodes, IsEmpty());
    }
}

} // namespace
} // namespace Testing
