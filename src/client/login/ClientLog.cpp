/*
 * Sends Qt's messages to the library's log. Install() puts Handle() in place for the whole process
 * and keeps the handler that was there before, which Handle() then calls for warnings and worse
 * once the log has had the message.
 */
#include "client/login/ClientLog.h"

#include "util/h/RtLog.h"

namespace {

QtMessageHandler g_console = nullptr;  // Qt's own output, for the messages a person should see

unsigned LibraryLevel(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
        case QtInfoMsg:
            return CRtLog::RT_LOG_LEVEL_INFO;
        case QtWarningMsg:
            return CRtLog::RT_LOG_LEVEL_WARNING;
        default:
            return CRtLog::RT_LOG_LEVEL_ERROR;
    }
}

}  // namespace

void ClientLog::Install() { g_console = qInstallMessageHandler(&ClientLog::Handle); }

QByteArray ClientLog::LogLine(const QString& message) {
    QByteArray line = "[client] ";
    for (const char c : message.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Two digits, zero-padded: a tab, byte 9, becomes \x09. Bytes from 0x80 up take the
            // last branch, so Chinese text in UTF-8 stays whole.
            line += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            line += c;
        }
    }
    return line;
}

void ClientLog::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const unsigned level = LibraryLevel(type);
    CRtLog* log = CRtLog::Instance();
    if (log->WritesLevel(level)) log->TraceString(level, 0, LogLine(message).constData());
    if (type != QtDebugMsg && type != QtInfoMsg && g_console) g_console(type, context, message);
}
