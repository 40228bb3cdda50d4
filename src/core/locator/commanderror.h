#pragma once

#include <QString>

#include <stdexcept>

// An error that ends a command: caught once by the worker, which reports it as a connection
// error with this text.
class TCommandError : public std::runtime_error
{
public:
    explicit TCommandError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

// A callback of the creating thread raised an exception: the command ends and the exception's
// own text is shown, not as a connection error.
class TCallbackError : public TCommandError
{
public:
    using TCommandError::TCommandError;
};

// The command was abandoned (the program quits): it ends without any report.
class TCommandAbandoned : public std::exception
{
};
