#include "support/DxfCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

namespace kestrix::test {

namespace {

double mm(std::int64_t aMicrometres)
{
    return double(aMicrometres) / 1000.0;
}

QJsonArray rectJson(const TNodeRect &aRect, std::int64_t aBoardHeight)
{
    return {mm(aRect.Left), mm(aBoardHeight - aRect.Bottom), mm(aRect.Right), mm(aBoardHeight - aRect.Top)};
}

// Debian's own interpreter first: the package installs ezdxf for it, and a python3 earlier on the
// PATH (a virtual environment, pyenv) may not have it.
QString python()
{
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

bool readerInstalled()
{
    const QString interpreter = python();
    if (interpreter.isEmpty())
        return false;
    QProcess probe;
    probe.start(interpreter, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

QJsonObject ExpectedSchemeDxf(const ICutSolution &aSolution, int aIndex, const QString &aPath)
{
    const ICutSchemePtr handle = aSolution.GetScheme(aIndex);
    TCutScheme *scheme = AsScheme(handle.get());
    if (!scheme) {
        ADD_FAILURE() << "no scheme " << aIndex;
        return {};
    }
    const TNodeRect board = BoardRect(*scheme);
    QJsonArray parts, leftovers, texts;
    int cuts = 0;
    WalkNodes(scheme->Root(), board, SolutionKerf(&aSolution), [&](TCutSchemeNode *aNode, const TNodeRect &aRect) {
        if (AsCutNode(aNode)) {
            ++cuts;
        } else if (TCutSchemeElementNode *leaf = AsElementNode(aNode)) {
            const ICutElementPtr element = leaf->GetElement();
            std::int64_t width = element->GetWidth();
            std::int64_t height = element->GetHeight();
            if (leaf->GetRotated())
                std::swap(width, height);
            EXPECT_EQ(aRect.Width(), width) << element->GetName().toStdString();
            EXPECT_EQ(aRect.Height(), height) << element->GetName().toStdString();
            parts.append(rectJson(aRect, board.Bottom));
            if (!texts.contains(element->GetName()))
                texts.append(element->GetName());
        } else if (AsWasteNode(aNode)) {
            if (aRect.Width() > 0 && aRect.Height() > 0)
                leftovers.append(rectJson(aRect, board.Bottom));
        }
    });
    return {
        {QStringLiteral("path"), aPath},  {QStringLiteral("board"), QJsonArray{mm(board.Width()), mm(board.Height())}},
        {QStringLiteral("parts"), parts}, {QStringLiteral("leftovers"), leftovers},
        {QStringLiteral("texts"), texts}, {QStringLiteral("max_cuts"), cuts}};
}

void RequireDxfReader()
{
    if (readerInstalled())
        return;
    if (qEnvironmentVariable("CI") == u"true")
        FAIL() << "python3-ezdxf is missing: run tools/deps.sh";
    GTEST_SKIP() << "python3-ezdxf is missing: run tools/deps.sh";
}

void CheckDxfFiles(const QJsonArray &aFiles)
{
    const QString interpreter = python();
    QTemporaryDir dir;
    const QString expected = dir.filePath(QStringLiteral("expected.json"));
    QFile file(expected);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("files"), aFiles}}).toJson()) < 0) {
        ADD_FAILURE() << "cannot write " << expected.toStdString();
        return;
    }
    file.close();

    QProcess check;
    check.start(interpreter, {QStringLiteral(KESTRIX_DXF_CHECK_PATH), expected});
    if (!check.waitForFinished(120000)) {
        ADD_FAILURE() << "dxf_check.py did not finish";
        return;
    }
    const QString output = QString::fromUtf8(check.readAllStandardError() + check.readAllStandardOutput());
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
        ADD_FAILURE() << "dxf_check.py, exit " << check.exitCode() << ":\n" << output.toStdString();
}

} // namespace kestrix::test
