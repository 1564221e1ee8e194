#pragma once
// The files the tool writes from a solution: the enciphered solution file as the archive writes it,
// the plain solution document, and one image per scheme.

#include "solution/uCutSolution.h"

#include <QString>

namespace kestrix::cli {

struct TSolutionOutputs
{
    QString SolFile; // enciphered, as the archive writes it
    QString XmlFile; // the plain document
    QString PngDir;  // one image per scheme
};

// The longer side of a scheme image, in pixels.
inline constexpr int kSchemeImageSide = 2000;

// The name of scheme aIndex's file (0-based) among aCount with aExtension: "scheme-01.png", numbered
// from 1 and padded so that the files sort in scheme order.
QString SchemeFileName(int aIndex, int aCount, const QString &aExtension);
QString SchemeImageName(int aIndex, int aCount);

// Writes every output that aOutputs names. False with aError set to a one-line reason naming the file
// at the first failure; the files written before it stay.
bool WriteSolutionOutputs(const ICutSolution &aSolution, const TSolutionOutputs &aOutputs, QString &aError);

// Draws each scheme into aDir (made when missing) with the screen drawing settings of the ini.
bool WriteSchemeImages(const ICutSolution &aSolution, const QString &aDir, QString &aError);

} // namespace kestrix::cli
