#ifndef TESTARTIFACTS_H
#define TESTARTIFACTS_H

#include <QDir>
#include <QString>

// Where a test leaves the screenshots it takes, for people to look at.
namespace TestArtifacts {

inline QString path(const QString& name) {
    const QString dir = qEnvironmentVariable("CONFDESK_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

}  // namespace TestArtifacts

#endif  // TESTARTIFACTS_H
