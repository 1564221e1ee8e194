#pragma once
// Solution files: the solution document (uXmlSolutionDocument.h) written to and read from a file,
// enciphered with the solution cipher (uSolutionCipher.h) when asked. The archive keeps every confirmed
// solution in this form.

#include "solution/uCutSolution.h"

#include <QByteArray>
#include <QString>

namespace kestrix {

// The key of solution files: the setting "SolutionFilePassword" of the application settings, as bytes of
// windows-1250 (the default ANSI code page) whatever "AnsiCodePage" says, so that a workshop that changes
// its code page still reads its archive. A character windows-1250 lacks counts as "?".
QByteArray SolutionFilePassword();
QByteArray SolutionFileKey(const QString &aPassword);

// The bytes of a solution file: the solution document, enciphered when aEncipher.
QByteArray SolutionFileBytes(const ICutSolution &aSolution, bool aEncipher, const QByteArray &aPassword);

// Writes the solution document into aPath (enciphered when aEncipher) through the atomic writer; false
// with aError set when the file cannot be written (the old file is then untouched).
bool WriteSolutionFile(const ICutSolution &aSolution, const QString &aPath, bool aEncipher,
                       const QByteArray &aPassword, QString *aError = nullptr);

// Reads, deciphers (when aEnciphered) and parses a solution file; null on any failure, logged (code 47
// and a copy in the bad-file folder for a document that does not load; code 31 for a level that fails).
// An enciphered file that does not load with aPassword is tried with the key of the default password,
// then with the keys earlier versions derived in the configured ANSI code page, so that a file stays
// readable after the password or the code page setting changed. Only when none loads is it bad.
ICutSolutionPtr ReadSolutionFile(const QString &aPath, const QByteArray &aPassword,
                                 bool aEnciphered = true);

} // namespace kestrix
