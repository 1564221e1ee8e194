#pragma once
// The command line of kestrix-cli before anything is read: the general options, the command and the
// arguments left for the command.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>

namespace kestrix::cli {

struct TCliArguments
{
    bool Help = false;
    bool Version = false;
    // The settings file given with --ini; empty for the ini beside the program.
    QString IniFile;
    // Empty when no command was given.
    QString Command;
    QStringList CommandArguments;
};

// Splits the arguments (without the program's name). The general options may stand before or after
// the command. Returns false with aError set to a one-line reason for a malformed option.
bool ParseCliArguments(const QStringList &aArguments, TCliArguments &aResult, QString &aError);

// Takes the value of an option given as "--name VALUE" or "--name=VALUE" at aArguments[aIndex],
// advancing aIndex past what it took. False when the argument is not that option; aError is set when it
// is the option but has no value.
bool TakeOptionValue(const QStringList &aArguments, qsizetype &aIndex, const QString &aName, QString &aValue,
                     QString &aError);

// Takes aArguments[aIndex] when it is one of aOptions ("--name" and the text field of aValues it fills),
// advancing aIndex. False when it is none of them, or when it is one without a value (aError says so).
template <class T, std::size_t N>
bool TakeTextOption(const QStringList &aArguments, qsizetype &aIndex,
                    const std::pair<const char *, QString T::*> (&aOptions)[N], T &aValues, QString &aError)
{
    for (const auto &[name, field] : aOptions) {
        QString value;
        if (!TakeOptionValue(aArguments, aIndex, QString::fromLatin1(name), value, aError))
            continue;
        if (!aError.isEmpty())
            return false;
        aValues.*field = value;
        return true;
    }
    return false;
}

QString UsageText();

// Print "kestrix-cli: " and the reason on standard error as one line and return the exit code 1;
// a usage error also points to the help.
int UsageError(const QString &aReason);
int Failure(const QString &aReason);

} // namespace kestrix::cli
