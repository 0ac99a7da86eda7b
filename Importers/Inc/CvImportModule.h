/*
 * Turns the flat calls of the host's import entry into calls on C++ objects. ImportEntry wraps
 * each call in a short-lived Call, whose Dispatch checks the parameters, takes the instance
 * pointer out of the host's record and runs the handler of `Derived`. Instances are born on
 * imCreateInstance, imGetInfo9 or imOpenClip, live as raw pointers in the host's records, and die
 * on imCloseInstance. Exceptions travel up to ImportEntry, which reports them and turns them into
 * a result code.
 */
#pragma once

#include "HostApi/FileRecords.h"
#include "HostApi/InstanceRecords.h"
#include "HostApi/Suites.h"
#include "HostApi/VideoRecords.h"
#include "velacore/Diagnostics.h"

#include <memory>
#include <typeinfo>

/// The frame of an importer: it finds or makes the instance that a selector is for, calls the handler of `Derived`,
/// and lets no exception reach the host. It keeps no state and takes no lock.
template <class Derived>
class CvImportModule
{
public:
    virtual ~CvImportModule() = default;

    // Runs after the constructor, so a constructor of `Derived` still finds mStdParms null. Only
    // the pointer is kept, so what it points to must outlive the instance.
    virtual void SetStdParms(imStdParms* inStdParms) { mStdParms = inStdParms; }

    static int ImportEntry(int inSelector, imStdParms* inStdParms, void* ioParam1, void* ioParam2) noexcept;

    /// Never null: what keeps the object from being made is reported, and thrown on.
    static std::unique_ptr<Derived> CreateImportModuleInstance(imStdParms* inStdParms);

protected:
    imStdParms* mStdParms = nullptr;

private:
    class Call;

    /// The host's diagnostics know each report by these lines.
    enum ReportLine
    {
        kLineCreation = 315,
        kLineBadAlloc = 1320,
        kLineException = 1329,
        kLineUnknownException = 1337,
    };

    template <class... Items>
    static void Report(ReportLine inLine, const char* inFunction, const Items&... inItems) noexcept;
};

/// One call of the entry.
template <class Derived>
class CvImportModule<Derived>::Call
{
public:
    Call(int inSelector, imStdParms* inStdParms, void* ioParam1, void* ioParam2)
        : mSelector(inSelector), mStdParms(inStdParms), mParam1(ioParam1), mParam2(ioParam2)
    {
    }

    // Which parameter carries the record differs from selector to selector, and the casts from
    // void* are unchecked: a wrong parameter or record type here compiles and then misreads
    // memory. The selectors up to imSelector38 need no instance; they go to static handlers or get
    // a fixed answer.
    int Dispatch()
    {
        switch (mSelector)
        {
        case imInit:
            return mStdParms && mParam1 ? Derived::OnInit(*mStdParms, *static_cast<imInitRec*>(mParam1)) : imFailed;
        case imShutdown:
            return Derived::OnShutdown();
        case imCapabilityQuery28:
            return imCapabilityAnswer28;
        case imCapabilityQuery36:
            return imCapabilityAnswer36;
        case imCapabilityQuery71:
            return imCapabilityAnswer71;
        case imFileKindByIndex:
            return mParam2 ? Derived::OnFileKindByIndex(Index(), *static_cast<imFileKindRec*>(mParam2)) : imFailed;
        case imSelector38:
            return mParam2 ? Derived::OnSelector38(*static_cast<imSelector38Rec*>(mParam2)) : imFailed;

        case imCreateInstance:
            return CreateInstance();
        case imOpenClip:
            return OpenClip();
        case imGetInfo9:
            return GetInfo();
        // Here, as in imCloseInstance, param2 is the instance itself and not a record that holds
        // one.
        case imReleaseDecoders:
            return mParam2 ? NoteInstance(mParam2).OnReleaseDecoders() : imFailed;
        case imCloseInstance:
            return CloseInstance();

        case imDescribeClip:
            return Forward<imDetailsRec>(mParam2, &Derived::OnDescribeClip);
        case imReadAudio:
            return Forward<imAudioRec>(mParam2, &Derived::OnReadAudio);
        case imGetTimecodeInfo:
            return Forward<imTimecodeRec>(mParam2, &Derived::OnGetTimecodeInfo);

        case imPixelFormatByIndex:
            return Forward<imPixelFormatRec>(mParam2, &Derived::OnPixelFormatByIndex, Index());
        case imFrameSizeByIndex:
            return Forward<imFrameSizeRec>(mParam1, &Derived::OnFrameSizeByIndex);
        case imPickReducedFrameSize:
            return Forward<imReducedSizeRec>(mParam2, &Derived::OnPickReducedFrameSize);
        case imColorDescriptorByIndex:
            return Forward<imColorDescriptorRec>(mParam2, &Derived::OnColorDescriptorByIndex, Index());
        case imColorDescriptorForOptions:
            return Forward<imColorDescriptorRec>(mParam2, &Derived::OnColorDescriptorForOptions, mParam1);

        case imGetSourceVideo:
            return Forward<imSourceVideoRec>(mParam2, &Derived::OnGetSourceVideo);
        case imCreateAsyncImporter:
            return Forward<imAsyncImporterRec>(mParam1, &Derived::CreateVireoAsyncImporter);

        case imListClipFiles:
            return Forward<imFileListRec>(mParam1, &Derived::OnListClipFiles);
        case imMakeCopyDestinationPath:
            return Forward<imCopyDestinationRec>(mParam1, &Derived::OnMakeCopyDestinationPath);
        case imCopyClipFiles:
            return Forward<imCopyRec>(mParam1, &Derived::OnCopyClipFiles);

        // A record without an instance answers imUnsupported, while a null record passes the first
        // test, is refused by Forward and answers imFailed.
        case imGetInstancePrefs:
            return LacksInstance<imGetInstancePrefsRec>()
                       ? imUnsupported
                       : Forward<imGetInstancePrefsRec>(mParam2, &Derived::OnGetInstancePrefs);
        case imPerformSourceSettingsCommand:
            return PerformCommand();

        default:
            return Decline();
        }
    }

    template <class... Items>
    void ReportException(ReportLine inLine, const char* inKind, const Items&... inDetails) const noexcept
    {
        // The address is printed in hexadecimal and the selector in decimal, so the order of the
        // manipulators matters. The address is 0 when the call failed before an instance was
        // noted, or on a path that does not use NoteInstance, such as OpenClip.
        Report(inLine, "CvImportModule<class Kestrel::Kestrel>::ImportEntry", "plugin.CvImportModule  importmod:0x",
               std::hex, reinterpret_cast<std::uintptr_t>(mNotedInstance), inKind, " selector:", std::dec, mSelector,
               inDetails...);
    }

private:
    /// For some selectors param1 is no pointer but an index.
    std::int32_t Index() const { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(mParam1)); }

    // Notes the address before the handler runs, so that a handler that throws is reported
    // together with its instance.
    Derived& NoteInstance(void* inInstance)
    {
        mNotedInstance = inInstance;
        return *static_cast<Derived*>(inInstance);
    }

    template <class Record>
    static bool HasInstance(const void* inRecord)
    {
        return inRecord && static_cast<const Record*>(inRecord)->mInstance;
    }

    // Extra arguments come before the record: imPixelFormatByIndex ends up as
    // OnPixelFormatByIndex(index, record). A null record or a null instance in it gives imFailed,
    // and the handler is not called.
    template <class Record, class Handler, class... Arguments>
    int Forward(void* ioRecord, Handler inHandler, Arguments... inArguments)
    {
        if (!HasInstance<Record>(ioRecord))
            return imFailed;
        auto& record = *static_cast<Record*>(ioRecord);
        return (NoteInstance(record.mInstance).*inHandler)(inArguments..., record);
    }

    /// Without an instance there are no settings, which is not a failure.
    template <class Record>
    bool LacksInstance() const
    {
        // Looks at param2 only. It is false for a null record, which callers then treat as a
        // failure.
        return mParam2 && !HasInstance<Record>(mParam2);
    }

    int PerformCommand() const
    {
        if (LacksInstance<imSourceSettingsCommandRec>())
            return imUnsupported;
        const auto* record = static_cast<const imSourceSettingsCommandRec*>(mParam2);
        return record ? static_cast<Derived*>(record->mInstance)->OnPerformSourceSettingsCommand(*record) : imFailed;
    }

    // Answers imUnsupported even when it has just made an instance; imFailed means only that there
    // was no record. An instance that is already in the record is kept, so a repeated call makes
    // no second one. Ownership passes to the record, until imCloseInstance takes it back.
    int CreateInstance() const
    {
        auto* record = static_cast<imStreamInfoRec*>(mParam2);
        if (!record)
            return imFailed;
        if (!record->mInstance)
            record->mInstance = CreateImportModuleInstance(mStdParms).release();
        return imUnsupported;
    }

    int GetInfo() const
    {
        // Makes the instance if the host has not asked for one yet. Only imFailed may stop here,
        // because imUnsupported is what CreateInstance answers when all went well. After it, the
        // record holds an instance, since creation either succeeds or throws.
        if (CreateInstance() == imFailed)
            return imFailed;
        auto& record = *static_cast<imStreamInfoRec*>(mParam2);
        return static_cast<Derived*>(record.mInstance)->OnGetInfo9(record);
    }

    int OpenClip() const
    {
        auto* fileAccess = static_cast<imFileAccessRec8*>(mParam1);
        auto* record = static_cast<imOpenClipRec*>(mParam2);
        if (!fileAccess || !record)
            return imFailed;
        // An instance that came with the record stays the host's, even when the open fails.
        if (record->mInstance)
            return static_cast<Derived*>(record->mInstance)->OnOpenClip(*fileAccess, *record);

        // A new instance belongs to this function until the open has succeeded. If OnOpenClip
        // fails or throws, it is destroyed here, and the host is not handed an instance that has
        // no clip.
        std::unique_ptr<Derived> instance = CreateImportModuleInstance(mStdParms);
        const int answer = instance->OnOpenClip(*fileAccess, *record);
        if (answer == imDone)
            record->mInstance = instance.release();
        return answer;
    }

    int CloseInstance()
    {
        if (!mParam2)
            return imUnsupported;
        // Takes ownership back from the host, so the instance is destroyed even if ReleaseClipInfo
        // throws. The host's pointer is dangling from then on.
        const std::unique_ptr<Derived> instance(&NoteInstance(mParam2));
        instance->ReleaseClipInfo();
        return imDone;
    }

    /// No other selector is served. Those that are addressed to an instance fail without one.
    int Decline() const
    {
        const auto decline = [](bool inHasInstance) { return inHasInstance ? imUnsupported : imFailed; };
        const auto within = [this](int inFirst, int inLast) { return mSelector >= inFirst && mSelector <= inLast; };

        // Selectors 60 and 65 lie within the range 58 to 79 below, so they must be tested first:
        // 60 has its record in param1, and 65 uses another record type. Selector 60 with a null
        // param1 gives imFailed, whereas 80 matches no test and gives imUnsupported without a look
        // at its parameters.
        if (mSelector == 60)
            return decline(HasInstance<imInstanceRec>(mParam1));
        if (mSelector == 65)
            return decline(HasInstance<imReducedSizeRec>(mParam2));
        if (within(58, 79) || within(82, 85))
            return decline(HasInstance<imInstanceRec>(mParam2));
        return imUnsupported;
    }

    const int mSelector;
    imStdParms* const mStdParms;
    void* const mParam1;
    void* const mParam2;
    // Serves the report only and is not dereferenced through this pointer; after a close that
    // throws, the object behind it is already gone.
    const void* mNotedInstance = nullptr;
};

template <class Derived>
int CvImportModule<Derived>::ImportEntry(int inSelector, imStdParms* inStdParms, void* ioParam1,
                                         void* ioParam2) noexcept
{
    // Stands outside the try block, so that the catch blocks can still ask it for the selector and
    // the noted instance.
    Call call(inSelector, inStdParms, ioParam1, ioParam2);
    try
    {
        return call.Dispatch();
    }
    catch (const std::bad_alloc&)
    {
        // bad_alloc derives from std::exception, so its catch block must come first; otherwise a
        // lack of memory would be answered with imFailed.
        call.ReportException(kLineBadAlloc, " Threw a bad_alloc during ");
        return imOutOfMemory;
    }
    catch (const std::exception& exception)
    {
        call.ReportException(kLineException, " Threw an EXCEPTION during ", ". what() returned ", exception.what());
        return imFailed;
    }
    catch (...)
    {
        call.ReportException(kLineUnknownException, " Threw an unknown EXCEPTION during ");
        return imFailed;
    }
}

template <class Derived>
std::unique_ptr<Derived> CvImportModule<Derived>::CreateImportModuleInstance(imStdParms* inStdParms)
{
    try
    {
        auto instance = std::make_unique<Derived>();
        instance->SetStdParms(inStdParms);
        return instance;
    }
    catch (const std::exception& exception)
    {
        Report(kLineCreation, "CvImportModule<class Kestrel::Kestrel>::CreateImportModuleInstance",
               "<plugin.CvImportModule> An exception occured creating ImportModule ", typeid(Derived).name(),
               " what() returned ", exception.what());
        // Rethrows the same object with its own type, so ImportEntry can still tell a bad_alloc
        // from the rest. A failed creation is therefore reported twice, here and there.
        throw;
    }
}

template <class Derived>
template <class... Items>
void CvImportModule<Derived>::Report(ReportLine inLine, const char* inFunction, const Items&... inItems) noexcept
{
    try
    {
        // One stream takes all the items from left to right, which is why a manipulator among them
        // affects the items after it.
        std::ostringstream text;
        (text << ... << inItems);
        velacore::debug::ReportAssertion("Importers/Inc/CvImportModule", inLine, inFunction, "false", text.str());
    }
    catch (...)
    {
        // No memory even for the report. The host still gets its result code.
    }
}
