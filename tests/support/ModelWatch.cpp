#include "tests/support/ModelWatch.h"

#include <QByteArray>

namespace testing_support {

namespace {

QStringList& recorded()
{
    static QStringList messages;
    return messages;
}

QtMessageHandler passOn = nullptr;
int watching = 0; // watches alive; the first installs the handler, the last removes it

void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
        recorded() << message;
    else if (passOn)
        passOn(type, context, message);
}

// The handler goes in before the tester, which checks the model at once.
int startWatching()
{
    if (watching++ == 0)
        passOn = qInstallMessageHandler(&record);
    return watching;
}

} // namespace

ModelWatch::ModelWatch(QAbstractItemModel* model)
    : tester_((startWatching(), model), QAbstractItemModelTester::FailureReportingMode::Warning)
{
}

ModelWatch::~ModelWatch()
{
    if (--watching == 0)
        qInstallMessageHandler(passOn);
}

QStringList ModelWatch::complaints()
{
    return recorded();
}

} // namespace testing_support
