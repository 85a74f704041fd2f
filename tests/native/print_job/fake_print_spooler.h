// A spooler in memory: records every spool job with its pages, and fails or
// answers about jobs as a test tells it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "print_job/print_clock.h"
#include "print_job/print_spooler.h"
#include "sheaf/sheaf_recording_canvas.h"

struct FakeSpoolJob {
    std::wstring printer;
    std::wstring title;
    PageSetup firstPage;
    std::vector<PageSetup> pages;
    std::vector<bool> pagesAsImage;
    std::vector<std::size_t> drawCallsPerPage;
    bool finished = false;
    bool aborted = false;
    int queries = 0;
};

class FakePrintSpooler : public IPrintSpooler {
  public:
    std::optional<std::wstring> defaultPrinter = std::wstring(L"Office");
    std::set<std::wstring> installed{L"Office", L"Plotter"};
    std::deque<FakeSpoolJob> jobs;  // a deque: documents keep pointers into it

    // Failure injection, by document title.
    std::set<std::wstring> failStart;
    std::set<std::wstring> failFinish;
    std::map<std::wstring, int> failPage;  // title -> 1-based page that is refused
    // What the spooler says when asked about a job: by title, one answer per
    // query, the last one repeated; kCannotTell when nothing is scripted.
    std::map<std::wstring, std::vector<SpoolerJobState>> answers;
    // Called at the start of every page and at every question about a job.
    std::function<void(FakeSpoolJob&)> onPage;
    std::function<void(FakeSpoolJob&)> onQuery;

    std::optional<std::wstring> DefaultPrinter() override { return defaultPrinter; }
    bool IsInstalled(const std::wstring& printer) override { return installed.count(printer) > 0; }
    std::unique_ptr<IPrintDocument> StartDocument(const std::wstring& printer,
                                                  const std::wstring& title,
                                                  const PageSetup& firstPage,
                                                  std::wstring& error) override {
        if (failStart.count(title) > 0 || installed.count(printer) == 0) {
            error = L"refused";
            return nullptr;
        }
        jobs.push_back({printer, title, firstPage});
        return std::make_unique<Document>(*this, jobs.back());
    }

  private:
    class Document : public IPrintDocument {
      public:
        Document(FakePrintSpooler& spooler, FakeSpoolJob& job) : spooler_(spooler), job_(job) {}
        ~Document() override {
            if (!job_.finished) job_.aborted = true;
        }
        bool StartPage(const PageSetup& setup, bool asImage) override {
            if (spooler_.onPage) spooler_.onPage(job_);
            job_.pages.push_back(setup);
            job_.pagesAsImage.push_back(asImage);
            canvas_.calls.clear();
            auto refused = spooler_.failPage.find(job_.title);
            return refused == spooler_.failPage.end() ||
                   refused->second != static_cast<int>(job_.pages.size());
        }
        SheafPageArea PageArea() override {
            // A4 at 10 units per millimetre, 5 mm margins.
            return {2100, 2970, 50, 50, 2000, 2870, 10, 10};
        }
        ISheafCanvas& Canvas() override { return canvas_; }
        bool EndPage() override {
            job_.drawCallsPerPage.push_back(canvas_.calls.size());
            return true;
        }
        bool Finish() override {
            job_.finished = true;
            return spooler_.failFinish.count(job_.title) == 0;
        }
        SpoolerJobState QueryJob() override {
            if (spooler_.onQuery) spooler_.onQuery(job_);
            const auto it = spooler_.answers.find(job_.title);
            const int n = job_.queries++;
            if (it == spooler_.answers.end() || it->second.empty())
                return SpoolerJobState::kCannotTell;
            const std::size_t i =
                std::min<std::size_t>(static_cast<std::size_t>(n), it->second.size() - 1);
            return it->second[i];
        }

      private:
        FakePrintSpooler& spooler_;
        FakeSpoolJob& job_;
        CSheafRecordingCanvas canvas_;
    };
};

// Time that passes only when the instance sleeps.
class FakePrintClock : public IPrintClock {
  public:
    std::int64_t Milliseconds() override { return now; }
    void Sleep(std::int32_t milliseconds) override {
        now += milliseconds;
        slept += milliseconds;
    }
    std::wstring LocalTimeText() override { return L"2026-12-24 09:00:00"; }
    std::int64_t now = 1000;
    std::int64_t slept = 0;
};
