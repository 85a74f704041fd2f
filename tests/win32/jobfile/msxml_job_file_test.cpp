// Job files on a real disk, written through the Win32 file system and read
// by MSXML itself: the platform's own DOM must understand our bytes, and the
// bytes must be the ones its own writer produces for the same document.
#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "jobfile/job_file.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_xml_documents.h"
#include "settings/resource_ids.h"

namespace {

// Saves and loads job files on a real disk and lets MSXML judge the result. CJobFile writes
// through the Win32 file system, then a separate MSXML document reads the file back, or writes it
// again for a byte comparison. The fixture supplies the collaborators, with message boxes faked so
// that a test can see whether one was shown, while each test makes its own job state. COM is
// initialised before a test body creates a document, and the small owner structs release
// interfaces and strings before TearDown closes COM again.
class Strings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        return id == IDS_MISSING_REPORT_HEADING ? L"Missing:\n" : L"";
    }
};

// Releases a raw interface at the end of a scope.
template <typename T>
struct Releaser {
    // Filled through its address as an output argument, so it must still be null at that point: an
    // interface already held would be overwritten without a release. A failed call leaves null,
    // which the destructor skips.
    T* p = nullptr;
    ~Releaser() {
        if (p) p->Release();
    }
};

// Owns a string for the length of a scope. The DOM methods take a BSTR, which carries its length
// in front of the text, so a plain wide literal will not do. Pass on only b: a copied Bstr would
// free the same string twice.
struct Bstr {
    BSTR b;
    explicit Bstr(const wchar_t* text) : b(::SysAllocString(text)) {}
    ~Bstr() { ::SysFreeString(b); }
};

class MsxmlJobFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        folder = std::wstring(temp) + L"sbp_msxml_job_file";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        // A file left by an aborted run is deleted, so each test starts without a job file.
        path = folder + L"\\job.bpj";
        ::DeleteFileW(path.c_str());
    }
    // The files go first, because RemoveDirectoryW removes only an empty folder.
    void TearDown() override {
        ::DeleteFileW(path.c_str());
        ::DeleteFileW((folder + L"\\msxml.bpj").c_str());
        ::RemoveDirectoryW(folder.c_str());
        ::CoUninitialize();
    }

    // A bare MSXML 6.0 document, as the platform makes it.
    IXMLDOMDocument* NewMsxmlDocument() {
        CLSID clsid;
        if (FAILED(::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid))) return nullptr;
        IXMLDOMDocument* doc = nullptr;
        if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                      reinterpret_cast<void**>(&doc))))
            return nullptr;
        // With asynchronous loading off, load returns only when parsing is finished, so its
        // success flag is final.
        doc->put_async(VARIANT_FALSE);
        return doc;
    }

    std::string FileBytes(const std::wstring& p) {
        std::optional<std::string> bytes = fs.ReadFileBytes(p, 1u << 24);
        // An unreadable file and an empty one both give an empty string. Where two results are
        // compared, one of them has to be known to be non-empty.
        return bytes.value_or("");
    }

    std::wstring folder;
    std::wstring path;
    Win32FileSystem fs;
    Win32XmlDocuments documents;
    FakeMessageBoxes boxes;
    Strings strings;
    std::wstring caption = L"Batch Print";
};

CBatchPrintProp Entry(const wchar_t* folder, const wchar_t* name) {
    CBatchPrintProp e;
    SetString(e.folder, folder);
    SetString(e.fileName, name);
    return e;
}

TEST_F(MsxmlJobFileTest, MsxmlLoadsOurFileFromDiskAndSeesEveryValue) {
    CJobState state;
    CJobFile jobFile(state, fs, documents, boxes, strings, caption);
    CBatchPrintProp e = Entry(L"C:\\Plans & Drawings", L"Tower <A> \"B\" 'C'.sheaf");
    // The last character lies outside the 16-bit range: it is a surrogate pair in memory and has
    // to become a single character in the file.
    SetPrinterName(e.common, L"B\u00FCro \u56F3\u9762 \U0001D11E");
    // An XML parser turns a raw tab, line feed or carriage return in an attribute into a space.
    // They survive only if the file holds them as character references.
    SetPrintRangeStr(e.common, L"1-3,\t5\n7\r");
    // Comes back as 65535 below: the file holds the low 16 bits of -1 as an unsigned number.
    e.common.paperSize = -1;
    state.jobEntries.Append(e);
    ASSERT_TRUE(jobFile.SaveJobFile(path, false));
    EXPECT_EQ(state.jobFilePath, path);

    Releaser<IXMLDOMDocument> doc{NewMsxmlDocument()};
    ASSERT_NE(doc.p, nullptr);
    VARIANT source;
    ::VariantInit(&source);
    source.vt = VT_BSTR;
    // The VARIANT takes over the string, and VariantClear frees it after the load.
    source.bstrVal = ::SysAllocString(path.c_str());
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(doc.p->load(source, &ok), S_OK);
    ::VariantClear(&source);
    ASSERT_EQ(ok, VARIANT_TRUE);

    Releaser<IXMLDOMNodeList> list;
    Bstr tag(L"Sheaf_File");
    ASSERT_EQ(doc.p->getElementsByTagName(tag.b, &list.p), S_OK);
    long length = 0;
    ASSERT_EQ(list.p->get_length(&length), S_OK);
    ASSERT_EQ(length, 1);
    Releaser<IXMLDOMNode> node;
    ASSERT_EQ(list.p->get_item(0, &node.p), S_OK);
    Releaser<IXMLDOMElement> element;
    // Attributes are read through the element interface, which the list's plain node does not
    // offer.
    ASSERT_EQ(node.p->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element.p)),
              S_OK);
    // Tells an absent attribute from an empty one: without a string value the marker text stays,
    // while an empty attribute gives an empty string. HPIPPaperName and Unknown below show the two
    // cases.
    auto attribute = [&](const wchar_t* name) {
        Bstr n(name);
        VARIANT v;
        ::VariantInit(&v);
        std::wstring text = L"<missing>";
        if (element.p->getAttribute(n.b, &v) == S_OK && v.vt == VT_BSTR)
            text.assign(v.bstrVal, ::SysStringLen(v.bstrVal));
        ::VariantClear(&v);
        return text;
    };
    EXPECT_EQ(attribute(L"FileName"), L"C:\\Plans & Drawings\\Tower <A> \"B\" 'C'.sheaf");
    EXPECT_EQ(attribute(L"PrinterName"), L"B\u00FCro \u56F3\u9762 \U0001D11E");
    EXPECT_EQ(attribute(L"Print_Range_Str"), L"1-3,\t5\n7\r");
    EXPECT_EQ(attribute(L"Paper_Size"), L"65535");
    EXPECT_EQ(attribute(L"HPIPPaperName"), L"");
    EXPECT_EQ(attribute(L"Unknown"), L"<missing>");
}

// For values without tab, line feed or carriage return, MSXML's own writer
// gives exactly our bytes, so files stay interchangeable with it.
TEST_F(MsxmlJobFileTest, MsxmlWritesTheSameBytesForTheSameDocument) {
    CJobState state;
    CJobFile jobFile(state, fs, documents, boxes, strings, caption);
    CBatchPrintProp e = Entry(L"C:\\Plans & Drawings", L"Tower <A> \"B\" 'C'.sheaf");
    SetPrinterName(e.common, L"B\u00FCro \u56F3\u9762 \U0001D11E");
    // A negative number, an entry without an extension and a default-constructed entry widen the
    // comparison beyond ordinary values.
    e.common.printToScale = -5;
    state.jobEntries.Append(e);
    state.jobEntries.Append(Entry(L"C:\\Plans", L"Issue 2"));
    state.jobEntries.Append(CBatchPrintProp());
    ASSERT_TRUE(jobFile.SaveJobFile(path, false));
    const std::string ours = FileBytes(path);

    Releaser<IXMLDOMDocument> doc{NewMsxmlDocument()};
    ASSERT_NE(doc.p, nullptr);
    VARIANT source;
    ::VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = ::SysAllocString(path.c_str());
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc.p->load(source, &ok);
    ::VariantClear(&source);
    ASSERT_EQ(ok, VARIANT_TRUE);
    // MSXML saves to a second file, so its output cannot be confused with the bytes it was loaded
    // from.
    const std::wstring theirsPath = folder + L"\\msxml.bpj";
    VARIANT target;
    ::VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = ::SysAllocString(theirsPath.c_str());
    EXPECT_EQ(doc.p->save(target), S_OK);
    ::VariantClear(&target);
    EXPECT_EQ(FileBytes(theirsPath), ours);
}

TEST_F(MsxmlJobFileTest, TheGoldenFileRoundTripsOnDisk) {
    // Binary mode keeps line ends as they are; text mode would turn CR LF into LF and change the
    // bytes under test.
    std::ifstream in(SBP_TEST_DATA_DIR "/jobfile/golden.bpj", std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(golden.empty());
    ASSERT_TRUE(fs.ReplaceFileWith(path, golden));

    CJobState state;
    CJobFile jobFile(state, fs, documents, boxes, strings, caption);
    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(jobFile.LoadJobFile(path), 3);
    EXPECT_STREQ(state.jobEntries.At(0).common.printRangeStr, L"1-3,\t5\n7\r");
    EXPECT_STREQ(state.jobEntries.At(0).common.printerName,
                 L"B\u00FCro \u2192 \u56F3\u9762 \U0001D11E");
    // The folder of the second entry does not exist here: recounted to 0 and
    // written back without a message.
    EXPECT_EQ(state.jobEntries.At(1).sectionCount, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_NE(FileBytes(path).find("NoOfSections=\"0\""), std::string::npos);
}

TEST_F(MsxmlJobFileTest, AFailedSaveKeepsTheFileOnDisk) {
    CJobState state;
    CJobFile jobFile(state, fs, documents, boxes, strings, caption);
    state.jobEntries.Append(Entry(L"C:\\Plans", L"a.sheaf"));
    ASSERT_TRUE(jobFile.SaveJobFile(path, false));
    const std::string before = FileBytes(path);
    ASSERT_FALSE(before.empty());

    // XML 1.0 does not allow the character U+0007, not even as a reference, so this job cannot be
    // written. The save has to fail without touching the earlier file.
    SetPrinterName(state.jobEntries.At(0).common, L"bell\x07");
    EXPECT_FALSE(jobFile.SaveJobFile(path, false));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(jobFile.SaveJobFile(folder + L"\\no such folder\\job.bpj", false));
    // Neither failed save moves the job to another path, and the comparison still reports a
    // change, since the new printer name exists only in memory.
    EXPECT_EQ(state.jobFilePath, path);
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
}

}  // namespace
