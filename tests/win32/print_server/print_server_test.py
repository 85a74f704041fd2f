#!/usr/bin/env python3
"""The printing instance through a print server.

The test spooler's print server (scripts/cups-env --print-server) is a second
cupsd holding the PDF queue; the workstation's spooler, the only one Wine
sees, reaches it through its queue OfficePlotter over IPP. The real printing
instance (SheafViewerDemo.exe /print <job>) prints jobs of five documents to
OfficePlotter under Wine:

  InJobOrder         with the server up throughout: a PDF per document on
                     the server side, in job order, each once.
  ServerAwayAndBack  the server stopped after the second document: the
                     workstation keeps the rest, the instance ends with exit
                     code 0 and a log that reports nothing as failed; the
                     server started again prints what was queued, none twice.
  ServerAwayFromTheStart  the server away before the job: the workstation's
                     queue finds it away and tries again (its error policy)
                     until it is back; nothing is lost.

Run by ctest within scripts/with-test-env, as root (the server's daemon
runs as root, as the spooler's does):
  print_server_test.py <cups-env script> <bin folder> <samples folder> <test>
"""
import os
import re
import shutil
import subprocess
import sys
import time

DOCUMENTS = [
    "site-plan.sheaf",
    "elevations-a3-landscape.sheaf",
    "details-letter.sheafx",
    "site-plan.sheafx",
    "tabloid-landscape.sheaf",
]
QUEUE = "OfficePlotter"
# Every wait waits for a condition; these only bound it.
WAIT_SECONDS = 90


STARTED = time.monotonic()


def say(text):
    print("[%5.1f s] %s" % (time.monotonic() - STARTED, text), flush=True)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, condition, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("gave up after %d s waiting for %s" % (seconds, what))
        time.sleep(0.05)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def entry(path):
    # Every attribute the module's own writer gives a document entry.
    fields = [
        ("FileName", windows_path(path)), ("PageSize", ""), ("NoOfSections", "0"),
        ("Print_to_scale", "100"), ("Print_Style", "0"), ("Print_What", "0"),
        ("Fit_To_Paper", "-1"), ("Paper_Size", "65535"), ("Paper_Size_Width", "-1"),
        ("Paper_Size_Height", "-1"), ("Orientation", "0"), ("Number_of_copies", "1"),
        ("PrinterName", QUEUE), ("Page_Range", "1"), ("Print_Range_Str", ""),
        ("Reverse_Order", "0"), ("Collate", "0"), ("printColor", "0"), ("MarkupColor", "0"),
        ("printAlignment", "0"), ("Use_Sheaf_Paper_Size", "0"), ("PrintasImage", "0"),
        ("PaperName", ""), ("useHPIP", "0"), ("HPIPMediaID", "-1"),
        ("HPIPExcludeEModel", "-1"), ("HPIPPaperName", ""),
    ]
    text = " ".join('%s="%s"' % (k, v.replace("&", "&amp;").replace('"', "&quot;"))
                    for k, v in fields)
    return "<Sheaf_File %s/>" % text


class PrintServer:
    def __init__(self, script):
        self.script = script

    def command(self, what):
        say("print server: " + what)
        run = subprocess.run([self.script, "--print-server", what], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        check(run.returncode == 0, "cups-env --print-server %s failed (%d): %s"
              % (what, run.returncode, run.stderr))
        return run.stdout.strip()


def lpstat(server, *args):
    run = subprocess.run(["lpstat", "-h", server] + list(args), stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return run.stdout if run.returncode == 0 else ""


def workstation_jobs():
    """The jobs the workstation's spooler still holds for OfficePlotter."""
    return [line for line in lpstat(os.environ["CUPS_SERVER"], "-o", QUEUE).splitlines()
            if line.strip()]


def job_number(line):
    """The job number of an lpstat -o line (<queue>-<number> <user> ...)."""
    match = re.match(r"^%s-(\d+)\s" % re.escape(QUEUE), line)
    check(match is not None, "lpstat names no job of %s: %s" % (QUEUE, line))
    return int(match.group(1))


def workstation_log(job, text):
    """The lines of the workstation spooler's error log of this run about the
    job that hold text: the log keeps each try of the job, where the queue's
    state shows the last one only while it lasts."""
    path = os.path.join(os.environ["SBP_CUPS_BUILD"], "cups", "log", "error_log")
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
    except FileNotFoundError:
        return []
    tag = "[Job %d] " % job
    return [line for line in lines if tag in line and text in line]


def server_pdfs(folder):
    """The server's PDFs by job number: (number, name, size)."""
    pdfs = []
    for name in os.listdir(folder):
        match = re.search(r"-job_(\d+)\.pdf$", name)
        if match:
            pdfs.append((int(match.group(1)), name, os.path.getsize(os.path.join(folder, name))))
    return sorted(pdfs)


def pdf_pages(path):
    run = subprocess.run(["pdfinfo", path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    match = re.search(r"^Pages:\s+(\d+)", run.stdout, re.M)
    return int(match.group(1)) if run.returncode == 0 and match else 0


def whole_pdfs(folder, count):
    """The server's PDFs once there are count of them, each readable whole."""
    def ready():
        pdfs = server_pdfs(folder)
        if len(pdfs) < count:
            return None
        if any(pdf_pages(os.path.join(folder, name)) == 0 for _, name, _ in pdfs):
            return None
        return pdfs
    return wait_for("%d whole PDFs in %s" % (count, folder), ready)


def title_of(name):
    # <title>-job_<n>.pdf; the backend keeps the document's file name.
    return re.sub(r"-job_\d+\.pdf$", "", name)


class Run:
    def __init__(self, bin_folder, samples, name, documents=DOCUMENTS):
        self.documents = documents
        self.bin = bin_folder
        self.samples = samples
        # A folder with a space, as users have them; empty for every run.
        self.folder = os.path.join(bin_folder, "print server tests", name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.job = os.path.join(self.folder, "office week.bpj")
        with open(self.job, "w", encoding="utf-8") as out:
            out.write("<configuration_file>")
            for document in documents:
                out.write(entry(os.path.join(samples, document)))
            out.write("</configuration_file>\n")

    def start(self):
        exe = os.path.join(self.bin, "SheafViewerDemo.exe")
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "w")
        # Wine's background processes would keep a pipe open: files only.
        return subprocess.Popen(["wine", exe, "/print", windows_path(self.job)],
                                stdin=subprocess.DEVNULL, stdout=self.stderr,
                                stderr=self.stderr)

    def log(self):
        with open(self.job[:-4] + ".log", encoding="utf-8-sig") as log:
            return log.read()

    def check_log(self):
        """Every document printed on OfficePlotter, none failed."""
        log = self.log()
        lines = re.findall(r"^(\d+)\. (.*) - (.*)$", log, re.M)
        check(len(lines) == len(self.documents), "the log has no line per document:\n" + log)
        for (number, path, outcome), document in zip(lines, self.documents):
            check(path.endswith("\\" + document), "line %s names %s:\n%s" % (number, path, log))
            check(outcome.startswith("printed on %s," % QUEUE) or
                  outcome.startswith("printed, not confirmed by the spooler (%s," % QUEUE),
                  "document %s is not reported printed on %s:\n%s" % (number, QUEUE, log))
        check("0 failed" in log and "Failed documents" not in log,
              "the log reports a failure:\n" + log)
        check(not os.path.exists(self.job[:-4] + ".failed.bpj"),
              "a job of what failed was written:\n" + log)
        return log


def check_job_order(pdfs, folder, documents=DOCUMENTS):
    names = [name for _, name, _ in pdfs]
    titles = [title_of(name) for name in names]
    check(titles == documents,
          "the server printed %s, not each document once in job order (%s)"
          % (names, folder))


def in_job_order(server, pdf_folder, bin_folder, samples):
    documents = DOCUMENTS[:3]
    check(not server_pdfs(pdf_folder), "the server's PDF folder is not empty: %s"
          % server_pdfs(pdf_folder))
    run = Run(bin_folder, samples, "InJobOrder", documents)
    code = run.start().wait(timeout=WAIT_SECONDS)
    say("the instance ended with %d" % code)
    check(code == 0, "the instance ended with %d:\n%s" % (code, run.log()))
    run.check_log()
    pdfs = whole_pdfs(pdf_folder, len(documents))
    wait_for("the workstation to hand every job on", lambda: not workstation_jobs())
    check_job_order(server_pdfs(pdf_folder), pdf_folder, documents)
    say("the server printed %s" % [name for _, name, _ in pdfs])


def server_away_from_the_start(server, pdf_folder, bin_folder, samples):
    """The server away before the job: the workstation's queue tries, fails,
    and tries again until the server is back (its error policy)."""
    documents = DOCUMENTS[3:]
    server.command("down")
    run = Run(bin_folder, samples, "ServerAwayFromTheStart", documents)
    code = run.start().wait(timeout=WAIT_SECONDS)
    say("the instance ended with %d" % code)
    check(code == 0, "the instance ended with %d:\n%s" % (code, run.log()))
    run.check_log()
    held = workstation_jobs()
    check(len(held) == len(documents), "the workstation holds %s, not every document" % held)
    # The backend gives up a connection after a second: then the queue
    # decides what becomes of the job. Its state shows only the last try,
    # and only for a moment; its log keeps every one.
    first = min(job_number(line) for line in held)
    wait_for("the workstation to find the server away on two tries of job %d" % first,
             lambda: len(workstation_log(first, "The printer is not responding.")) >= 2)
    say("the workstation found the server away and tried job %d again" % first)
    held = workstation_jobs()
    check(len(held) == len(documents), "the workstation holds %s, not every document" % held)
    check(not server_pdfs(pdf_folder), "the server printed while it was away")
    server.command("up")
    pdfs = whole_pdfs(pdf_folder, len(documents))
    wait_for("the workstation to hand every job on", lambda: not workstation_jobs())
    check_job_order(server_pdfs(pdf_folder), pdf_folder, documents)
    say("the server printed %s" % [name for _, name, _ in pdfs])


def server_away_and_back(server, pdf_folder, bin_folder, samples):
    server_address = os.environ["SBP_PRINT_SERVER_ADDRESS"]
    run = Run(bin_folder, samples, "ServerAwayAndBack")
    process = run.start()
    # After the second document, the server goes away.
    wait_for("the server to print two documents",
             lambda: len(lpstat(server_address, "-W", "completed", "-o").splitlines()) >= 2)
    server.command("down")
    away = server_pdfs(pdf_folder)
    say("the server went away with %s" % [n for _, n, _ in away])
    # The second document done, the third at most begun: the workstation
    # holds the rest while its queue retries.
    check(2 <= len(away) <= 3, "the server printed %s before it went away" % away)
    code = process.wait(timeout=WAIT_SECONDS)
    say("the instance ended with %d" % code)
    check(code == 0, "the instance ended with %d while the server was away:\n%s"
          % (code, run.log()))
    log = run.check_log()
    print(log)
    # The workstation's backend still waits for the server to confirm the
    # document it handed on last; the rest is queued behind it.
    unprinted = len(DOCUMENTS) - len(away)
    held = workstation_jobs()
    check(len(held) >= unprinted,
          "the workstation holds %s, not the documents the server has not printed" % held)
    check(len(server_pdfs(pdf_folder)) == len(away), "the server printed while it was away")

    server.command("up")
    pdfs = whole_pdfs(pdf_folder, len(DOCUMENTS))
    # Nothing more comes: the workstation has handed every job on and the
    # server has printed every job it was given.
    wait_for("the workstation to hand every job on", lambda: not workstation_jobs())
    wait_for("the server to print every job", lambda: not lpstat(server_address, "-o").strip())
    check_job_order(server_pdfs(pdf_folder), pdf_folder)
    say("the server printed %s" % [name for _, name, _ in pdfs])


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    script, bin_folder, samples, test = sys.argv[1:]
    # The build gives the samples' folder as Wine sees it.
    if re.match(r"^[Zz]:[/\\]", samples):
        samples = samples[2:].replace("\\", "/")
    tests = {"InJobOrder": in_job_order, "ServerAwayAndBack": server_away_and_back,
             "ServerAwayFromTheStart": server_away_from_the_start}
    if test not in tests:
        print("no test %s; the tests: %s" % (test, ", ".join(tests)), file=sys.stderr)
        return 2
    if "SBP_CUPS_RUN_FOLDER" not in os.environ:
        print("no test spooler: run the tests through scripts/with-test-env", file=sys.stderr)
        return 1
    server = PrintServer(script)
    try:
        started = dict(line.split("=", 1) for line in server.command("start").splitlines())
        pdf_folder = started["SBP_CUPS_SERVER_PDF_FOLDER"]
        os.environ["SBP_PRINT_SERVER_ADDRESS"] = started["SBP_PRINT_SERVER_ADDRESS"]
        tests[test](server, pdf_folder, bin_folder, samples)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAILED %s: %s" % (test, failure), file=sys.stderr)
        return 1
    finally:
        try:
            server.command("stop")
        except Failure as failure:
            print("FAILED %s: %s" % (test, failure), file=sys.stderr)
            return 1
    say("PASSED %s" % test)
    return 0


if __name__ == "__main__":
    sys.exit(main())
