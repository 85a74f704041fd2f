#!/usr/bin/env bash
# A page printed through GDI to the PDF printer comes out of the spooler as a
# PDF of one A4 page with the page's text on it. The spooler and its PDF
# folder come from scripts/with-test-env (scripts/cups-env).
#   check_gdi_page.sh <print_page_through_gdi.exe>
set -euo pipefail

exe=${1:?usage: check_gdi_page.sh <print_page_through_gdi.exe>}
folder=${SBP_CUPS_PDF_FOLDER:-}
if [ -z "$folder" ] || [ ! -d "$folder" ] || [ -z "${CUPS_SERVER:-}" ]; then
  echo "FAILED: no PDF printer: run the tests through scripts/with-test-env"
  exit 1
fi

# A name of this run's own, so that no earlier file passes for this one.
name="SheafGdiPage${$}x${RANDOM}"
text="Printed through GDI on $name"
wine "$exe" SheafPDF "$name" "$text"

# The job is in the spooler once EndDoc returned; the file is complete once
# the spooler has no job left.
pdf=""
for _ in $(seq 1 300); do
  pdf=$(find "$folder" -maxdepth 1 -name "*$name*.pdf" -print -quit)
  if [ -n "$pdf" ] && [ -z "$(lpstat -o SheafPDF 2>/dev/null)" ]; then break; fi
  pdf=""
  sleep 0.1
done
if [ -z "$pdf" ]; then
  echo "FAILED: no finished PDF named after $name in $folder within 30 s"
  ls -l "$folder"
  lpstat -o 2>&1 || true
  exit 1
fi

info=$(pdfinfo "$pdf")
pages=$(printf '%s\n' "$info" | sed -n 's/^Pages: *//p')
size=$(printf '%s\n' "$info" | sed -n 's/^Page size: *//p')
words=$(pdftotext "$pdf" - | tr -s '[:space:]' ' ')
failed=0
if [ "$pages" != 1 ]; then
  echo "FAILED: $pages pages instead of 1"
  failed=1
fi
# A4 is 595.28 x 841.89 points.
if ! printf '%s\n' "$size" | awk '{ exit !($2 == "x" && $1 > 594 && $1 < 596.5 && $3 > 841 && $3 < 843) }'; then
  echo "FAILED: page size $size instead of A4 (595.28 x 841.89 pts)"
  failed=1
fi
case $words in
  *"$text"*) ;;
  *)
    echo "FAILED: the page's text \"$text\" is not in the PDF, which reads: \"$words\""
    failed=1
    ;;
esac
[ "$failed" -eq 0 ] || { echo "(checked $pdf)"; exit 1; }
echo "$pdf: 1 page, $size, with the text \"$text\""
