#pragma once
// Solution files: the solution document (uXmlSolutionDocument.h) written to and read from a file,
// enciphered with the solution cipher (uSolutionCipher.h) when asked. The archive keeps every confirmed
// solution in this form.

#include "solution/uCutSolution.h"

#include <QByteArray>
#include <QString>

namespace kestrix {

// The password of solution files: the setting "SolutionFilePassword" of the application settings, as
// bytes of the ANSI code page.
QByteArray SolutionFilePassword();

// The bytes of a solution file: the solution document, enciphered when aEncipher.
QByteArray SolutionFileBytes(const ICutSolution &aSolution, bool aEncipher, const QByteArray &aPassword);

// Writes the solution document into aPath (enciphered when aEncipher) through the atomic writer; false
// with aError set when the file cannot be written (the old file is then untouched).
bool WriteSolutionFile(const ICutSolution &aSolution, const QString &aPath, bool aEncipher,
                       const QByteArray &aPassword, QString *aError = nullptr);

// Reads, deciphers (when aEnciphered) and parses a solution file; null on any failure, logged (code 47
// and a copy in the bad-file folder for a document that does not load; code 31 for a level that fails).
ICutSolutionPtr ReadSolutionFile(const QString &aPath, const QByteArray &aPassword,
                                 bool aEnciphered = true);

} // namespace kestrix
