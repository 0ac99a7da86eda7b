/*
 * Checks that an importer whose clip has no frame duration fails both a request and its
 * cancellation.
 */
#include "VireoAsyncImporter.h"

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

TEST(AsyncImporter, OfAClipWithoutAFrameDurationRefusesRequestsInsteadOfDividingByZero)
{
    const auto clipInfo = std::make_unique<KestrelClient::ZenoR3FileClient>();
    VireoAsyncImporter importer;
    ASSERT_TRUE(importer.Init(clipInfo.get(), VireoDecodeCoordinator::Create(MakeThreadSafeClip(), false)));

    const imFrameFormat format = {128, 64, CvPixelFormat::BGRX8u};
    const ImportOptions options{};
    // The request is otherwise complete, with a time, one format and options, so the missing
    // duration is left as the ground for refusal.
    imSourceVideoRec request{};
    request.mTime = 1000;
    request.mFormats = &format;
    request.mFormatCount = 1;
    request.mOptions = &options;
    EXPECT_EQ(importer.OnInitiateAsyncIO(request), aiFailed);
    EXPECT_EQ(importer.OnCancelAsyncIO(request), aiFailed);
}

} // namespace
} // namespace Kestrel
