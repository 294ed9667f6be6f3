#include "client/mainwindow/MainForm.h"

#include "h/SDKInterfaces/interfaces.h"

MainForm::MainForm(QWidget* parent) : QWidget(parent) {}

void MainForm::initSDK() {}

void MainForm::releaseSDK() { ::releaseSDK(); }

void MainForm::setUserName(QString name) { m_userName = name; }

void MainForm::onJoinOK() {}

void MainForm::SetConfInfo(QString name, int maxUsers) {
    m_confName = name;
    m_maxUsers = maxUsers;
}

void MainForm::onLeaveOK() { releaseSDK(); }
