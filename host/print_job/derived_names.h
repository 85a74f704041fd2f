// The names of the files the printing instance makes from a job's path: the
// job of what did not print ("week.failed.bpj") and the job's PDF
// ("week.pdf"), each numbered when taken ("week (2).pdf") up to a limit.
#pragma once

#include <string>

// How far a taken name is numbered before the instance gives up.
inline constexpr int kMaxDerivedNameNumber = 99;

// The job file's name without its folder and without ".bpj" (kept when it
// is all the name is).
std::wstring JobNameOf(const std::wstring& jobPath);
// The folder of a path with its trailing separator; empty without one.
std::wstring FolderOf(const std::wstring& path);
// folder with a trailing separator (either kind counts); empty stays empty.
std::wstring WithTrailingSeparator(std::wstring folder);
// stem + tail for n = 1, else stem + " (n)" + tail.
std::wstring NumberedName(const std::wstring& stem, int n, const std::wstring& tail);
