#ifndef CLIENT_LOGIN_CLIENTLOG_H
#define CLIENT_LOGIN_CLIENTLOG_H

#include <QString>
#include <QtGlobal>

// Where the program's Qt messages go once it has started: its debug and info lines to the
// library's log file, one line each; warnings and worse there too and, as before, to the
// console, where a person should see them. Any thread may write a message.
class ClientLog {
public:
    // Takes over Qt's message output for the rest of the process.
    static void Install();
    // A message as one log line: line breaks and other control characters written visibly, so
    // that a name a peer chose cannot start a line of its own.
    static QByteArray LogLine(const QString& message);

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

#endif
