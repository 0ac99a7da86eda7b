#pragma once

#include "Host/FrameRequest.h"
#include "Host/Module.h"

namespace Host {

class Clip;

/// A clip's asynchronous importer, closed with the object. The frames go to the frame cache.
/// Its operations answer the importer's aiResult, and may run on several threads at once.
class AsyncImporter
{
public:
    /// Throws a SelectorError when the importer makes none.
    explicit AsyncImporter(const Clip& inClip);
    AsyncImporter(const AsyncImporter&) = delete;
    ~AsyncImporter();

    int Initiate(const FrameRequest& inRequest) const { return Send(aiInitiate, inRequest.AsRecord()); }
    int Cancel(const FrameRequest& inRequest) const { return Send(aiCancel, inRequest.AsRecord()); }
    int Flush() const { return mRecord.mEntry(aiFlush, mRecord.mImporter); }

    /// Any selector that takes a request.
    int Send(int inSelector, const imSourceVideoRec& inRequest) const;
    const imAsyncImporterRec& GetRecord() const { return mRecord; }

private:
    imAsyncImporterRec mRecord{};
};

} // namespace Host
