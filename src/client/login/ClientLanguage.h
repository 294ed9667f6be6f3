#ifndef CLIENT_LOGIN_CLIENTLANGUAGE_H
#define CLIENT_LOGIN_CLIENTLANGUAGE_H

// The client speaks Chinese: its own texts are written so, and Qt's standard dialogs (the file
// dialog's labels, buttons and dates, the message boxes) are given Qt's Chinese translation
// and China's formats. GUI thread, after the application object exists.
class ClientLanguage {
public:
    // Whether Qt's translation was found and installed; without it Qt's dialogs stay English.
    static bool Install();
};

#endif
