#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>

class QAbstractItemModel;

namespace testing_support {

// Qt's model tester over a model for as long as the object lives; what it
// complains of is recorded instead of only logged, for the test to check.
class ModelWatch {
public:
    explicit ModelWatch(QAbstractItemModel* model);
    ~ModelWatch();
    ModelWatch(const ModelWatch&) = delete;
    ModelWatch& operator=(const ModelWatch&) = delete;

    // Every complaint of every watch since the first of them began.
    static QStringList complaints();

private:
    QAbstractItemModelTester tester_;
};

} // namespace testing_support
