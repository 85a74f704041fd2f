// Times save plus load of the benchmark job through MSXML against MSXML's
// bare load plus save of the same file, and prints both and their ratio.
#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_job.h"
#include "jobfile/job_file.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/win32/win32_xml_documents.h"
#include "win32_timer.h"

using benchtimer::Now;
using benchtimer::Times;

namespace {

// MSXML alone: the file's text in, the document written to memory, the bytes
// into a file, as the job's are.
bool BareLoadSave(const std::string& bytes, FakeFileSystem& fs) {
    CLSID clsid;
    // Needs COM initialised on this thread, which main does before the first run; the class lookup
    // and the creation of a fresh document are part of the bare time.
    if (FAILED(::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid))) return false;
    IXMLDOMDocument* doc = nullptr;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                  reinterpret_cast<void**>(&doc))))
        return false;
    doc->put_async(VARIANT_FALSE);
    // loadXML takes UTF-16 text, so the UTF-8 bytes are converted in two calls: the first, with no
    // output buffer, returns the length in wide characters, and the second fills exactly that
    // many. With an explicit byte count, no terminator is counted.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          length);
    BSTR text = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    VARIANT_BOOL ok = VARIANT_FALSE;
    // A parse failure shows in ok, which starts false, so the save below is then skipped and the
    // function returns false.
    doc->loadXML(text, &ok);
    ::SysFreeString(text);
    bool saved = false;
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, which frees it on its last release; the bytes
    // must therefore be copied out before stream->Release.
    if (ok == VARIANT_TRUE && SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        VARIANT target;
        ::VariantInit(&target);
        // The variant borrows the stream without adding a reference, so it is not cleared; the one
        // Release below balances the creation.
        target.vt = VT_UNKNOWN;
        target.punkVal = stream;
        saved = SUCCEEDED(doc->save(target));
        HGLOBAL memory = nullptr;
        if (saved && SUCCEEDED(::GetHGlobalFromStream(stream, &memory))) {
            // The length comes from the stream because the memory block behind it can be larger
            // than what was written.
            STATSTG stat{};
            stream->Stat(&stat, STATFLAG_NONAME);
            const char* data = static_cast<const char*>(::GlobalLock(memory));
            fs.ReplaceFileWith(L"C:\\Jobs\\bare.bpj",
                               std::string(data, static_cast<std::size_t>(stat.cbSize.QuadPart)));
            ::GlobalUnlock(memory);
        }
        stream->Release();
    }
    doc->Release();
    return saved;
}

}  // namespace

int main() {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    int status = 0;
    {
        // The inner block destroys these objects before CoUninitialize, so anything documents
        // holds from COM is let go while COM is still running.
        CJobState state;
        FakeFileSystem fs;
        FillBenchJob(state, fs);
        Win32XmlDocuments documents;
        FakeMessageBoxes boxes;
        BenchStrings strings;
        const std::wstring caption = L"Batch Print";
        CJobFile jobFile(state, fs, documents, boxes, strings, caption);

        // The two sides take turns, so a busy machine slows both alike.
        const int runs = 9;
        // ours holds the sum of each run, so its minimum need not equal the other two minimums
        // added: saves of 10 and 14 ms with loads of 9 and 5 ms give 19, not 15.
        Times save, load, ours, bare;
        std::string bytes;
        for (int i = 0; i < runs && status == 0; ++i) {
            const double start = Now();
            const bool saved = jobFile.SaveJobFile(kBenchJobPath, false);
            const double between = Now();
            state.checkFilesOnLoad = true;
            const int count = jobFile.LoadJobFile(kBenchJobPath);
            state.checkFilesOnLoad = false;
            const double end = Now();
            if (!saved || count != static_cast<int>(kBenchEntries)) {
                status = 1;
                break;
            }
            save.runs.push_back(between - start);
            load.runs.push_back(end - between);
            ours.runs.push_back(end - start);
            // Taken once, after the first good save and outside both timed spans; each bare run
            // then works on the same bytes.
            if (bytes.empty()) bytes = *fs.Contents(kBenchJobPath);
            const double bareStart = Now();
            if (!BareLoadSave(bytes, fs)) {
                status = 1;
                break;
            }
            bare.runs.push_back(Now() - bareStart);
        }
        if (status != 0) {
            std::printf("a run failed\n");
        } else {
            std::printf("entries %u, file %u bytes, %d runs (min / median)\n",
                        static_cast<unsigned>(kBenchEntries), static_cast<unsigned>(bytes.size()),
                        runs);
            std::printf("job save (MSXML):      %7.1f / %7.1f ms\n", save.Min() * 1000,
                        save.Median() * 1000);
            std::printf("job load (MSXML):      %7.1f / %7.1f ms\n", load.Min() * 1000,
                        load.Median() * 1000);
            std::printf("job save+load (MSXML): %7.1f / %7.1f ms\n", ours.Min() * 1000,
                        ours.Median() * 1000);
            std::printf("bare MSXML load+save:  %7.1f / %7.1f ms\n", bare.Min() * 1000,
                        bare.Median() * 1000);
            // Each ratio divides like by like: 30 ms against 20 ms prints 1.50.
            std::printf("ratio: %.2f (min) %.2f (median)\n", ours.Min() / bare.Min(),
                        ours.Median() / bare.Median());
        }
    }
    ::CoUninitialize();
    return status;
}
