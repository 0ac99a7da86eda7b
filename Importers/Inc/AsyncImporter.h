#pragma once

#include "HostApi/VideoRecords.h"
#include "velacore/Diagnostics.h"

namespace Importer {

/// Base of the importers that the host drives through the asynchronous entry. The host may call one importer from
/// several threads at once, and keeps aiClose apart from all other calls on it.
class AsyncImporter
{
public:
    virtual ~AsyncImporter() = default;

    virtual int OnInitiateAsyncIO(const imSourceVideoRec&) { return aiUnsupported; }
    virtual int OnCancelAsyncIO(const imSourceVideoRec&) { return aiUnsupported; }
    virtual int OnAsyncSelector5(const imSourceVideoRec&) { return aiUnsupported; }
    virtual int OnFlush() { return aiUnsupported; }
    virtual int OnAsyncSelector6(aiRequestRec&) { return aiUnsupported; }
    virtual int OnAsyncSelector7(aiRequestRec&) { return aiUnsupported; }
    virtual int OnAsyncSelector3(aiRequestRec&) { return aiNothingToGive; }

    static aiEntry GetAsyncImporterEntry() { return &AsyncImporterEntry; }

    static int AsyncImporterEntry(int inSelector, void* ioParam) noexcept
    {
        try
        {
            return CallAndLogFailure(inSelector, ioParam);
        }
        catch (...) // Also what the log itself throws, as it may when memory has run out.
        {
            return aiFailed;
        }
    }

private:
    static int CallAndLogFailure(int inSelector, void* ioParam)
    {
        try
        {
            AsyncImporter* importer = ImporterFromSelectorParam(inSelector, ioParam);
            return importer ? importer->DispatchSelector(inSelector, ioParam) : aiDone;
        }
        catch (const std::exception& exception)
        {
            velacore::logging::LogException(exception, "Importer::AsyncImporter::AsyncImporterEntry");
            return aiFailed;
        }
    }

    /// Null when there is nobody to call, as after aiClose, which destroys the importer here.
    static AsyncImporter* ImporterFromSelectorParam(int inSelector, void* ioParam)
    {
        if (inSelector < aiInitiate || inSelector > aiSelector7 || !ioParam)
            return nullptr;
        if (inSelector == aiClose)
        {
            delete static_cast<AsyncImporter*>(ioParam);
            return nullptr;
        }
        return static_cast<AsyncImporter*>(inSelector == aiFlush ? ioParam
                                                                 : static_cast<aiRequestRec*>(ioParam)->mImporter);
    }

    int DispatchSelector(int inSelector, void* ioParam)
    {
        auto* record = static_cast<aiRequestRec*>(ioParam);
        switch (inSelector)
        {
        case aiInitiate:
            return OnInitiateAsyncIO(record->mRequest);
        case aiCancel:
            return OnCancelAsyncIO(record->mRequest);
        case aiFlush:
            return OnFlush();
        case aiSelector3:
            return OnAsyncSelector3(*record);
        case aiSelector5:
            return OnAsyncSelector5(record->mRequest);
        case aiSelector6:
            return OnAsyncSelector6(*record);
        case aiSelector7:
            return OnAsyncSelector7(*record);
        default:
            return aiUnsupported;
        }
    }
};

} // namespace Importer
