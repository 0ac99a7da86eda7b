#pragma once

#include "AsyncImporter.h"
#include "ClipInfo.h"
#include "VireoDecodeCoordinator.h"

namespace Kestrel {

class PendingDecodes;

/// Decodes frames ahead of need. It hands none back: the host finds them in its frame cache.
/// It copies what it needs of the clip's information, and so may outlive the instance that made it.
class VireoAsyncImporter final : public Importer::AsyncImporter
{
public:
    VireoAsyncImporter();
    ~VireoAsyncImporter() override;

    /// False, with nothing changed, when either is null.
    bool Init(const KestrelClient::ZenoR3FileClient* inClipInfo, std::shared_ptr<VireoDecodeCoordinator> inCoordinator);

    int OnInitiateAsyncIO(const imSourceVideoRec& inRequest) override;
    int OnCancelAsyncIO(const imSourceVideoRec& inRequest) override;
    int OnFlush() override;

private:
    /// Nothing before Init, for a clip without a frame duration, or for a request without a format.
    std::optional<DecodeParams> BuildDecodeParams(const imSourceVideoRec& inRequest) const;
    FrameFuture StartDecode(const DecodeParams& inParams, const RequestIdentifier& inIdentifier) const;
    void CleanWhenComplete(const FrameFutureView& inFuture, const RequestIdentifier& inIdentifier,
                           std::uint64_t inFrameNumber) const;

    std::uint64_t mClipIdentity = ~std::uint64_t{0};
    std::int64_t mFrameDuration = 0;
    std::shared_ptr<VireoDecodeCoordinator> mCoordinator;
    const std::shared_ptr<PendingDecodes> mPending; ///< An auto-clean holds it weakly, and may come after the close.
};

} // namespace Kestrel
