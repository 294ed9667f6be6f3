#ifndef CLIENT_LOGIN_CLIENTLANGUAGE_H
#define CLIENT_LOGIN_CLIENTLANGUAGE_H

// The client speaks Chinese: its own texts are written so, and Qt's standard dialogs (the file
// dialog's labels, buttons and dates, the message boxes) are given Qt's Chinese translation
// and China's formats. GUI thread, after the application object exists, except for
// PrepareSystemLocale.
class ClientLanguage {
public:
    // Before the application object is made: Qt's file dialogs write dates in the system
    // locale, which it reads once as the application starts and QLocale::setDefault does not
    // reach; its time formats are made China's, unless the user set LC_ALL. Install() gives the
    // process back its own C library locale.
    static void PrepareSystemLocale();
    // Whether Qt's translation was found and installed; without it Qt's dialogs stay English.
    static bool Install();
};

#endif
