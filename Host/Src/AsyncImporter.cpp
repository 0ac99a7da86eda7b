/*
 * Opens an asynchronous importer on a clip's instance, sends requests through the entry point that
 * the module filled in, and closes it through that same entry point on destruction.
 */
#include "Host/AsyncImporter.h"

#include "Expect.h"
#include "Host/Clip.h"

namespace Host {

AsyncImporter::AsyncImporter(const Clip& inClip)
{
    mRecord.mInstance = inClip.GetInstance();
    Expect(inClip.GetModule().Call(imCreateAsyncImporter, &mRecord), imDone, "cannot read ahead");
}

AsyncImporter::~AsyncImporter()
{
    mRecord.mEntry(aiClose, mRecord.mImporter);
}

int AsyncImporter::Send(int inSelector, const imSourceVideoRec& inRequest) const
{
    aiRequestRec record = {mRecord.mImporter, {}, inRequest};
    return mRecord.mEntry(inSelector, &record);
}

} // namespace Host
