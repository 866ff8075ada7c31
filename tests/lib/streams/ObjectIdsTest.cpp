// Ids that stand for objects in texts: only ids the program gave out name live objects.
#include "lib/streams/ObjectIds.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ObjectIds, NumbersFromDataNameNoLiveObject)
{
    std::vector<std::unique_ptr<QObject>> objects;
    std::vector<qint64> ids;
    for (int i = 0; i < 50; ++i) {
        objects.push_back(std::make_unique<QObject>());
        ids.push_back(ObjectIdOf(objects.back().get()));
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(ObjectOfId(ids[i]), objects[i].get());
        EXPECT_TRUE(IsWellFormedObjectId(ids[i]));
    }
    // Small numbers, as stored hints and typed texts carry them.
    for (qint64 n = -5; n <= 1000; ++n)
        EXPECT_EQ(ObjectOfId(n), nullptr) << n;
    // A live id with one digit changed: the check digit refuses it.
    for (int place = 0; place < 16; ++place) {
        qint64 step = 1;
        for (int i = 0; i < place; ++i)
            step *= 10;
        const qint64 digit = ids[0] / step % 10;
        const qint64 changed = ids[0] + (digit == 9 ? -step : step);
        EXPECT_EQ(ObjectOfId(changed), nullptr) << changed;
    }
    // Random numbers of every length, and numbers around the live ids.
    QRandomGenerator random(1264);
    int resolved = 0;
    for (int i = 0; i < 20000; ++i) {
        const qint64 n = qint64(random.generate64() >> (1 + random.bounded(63)));
        resolved += ObjectOfId(n) != nullptr;
        const qint64 near = ids[size_t(random.bounded(int(ids.size())))] + random.bounded(2001) - 1000;
        resolved += ObjectOfId(near) != nullptr && std::find(ids.begin(), ids.end(), near) == ids.end();
    }
    EXPECT_EQ(resolved, 0);
}

TEST(ObjectIds, AFreedObjectsIdStaysDeadAndIsNotGivenOutAgain)
{
    auto object = std::make_unique<QObject>();
    const qint64 id = ObjectIdOf(object.get());
    EXPECT_EQ(ObjectIdOf(object.get()), id);
    EXPECT_EQ(ObjectIdOf(nullptr), 0);
    object.reset();
    EXPECT_EQ(ObjectOfId(id), nullptr);
    QObject other;
    EXPECT_NE(ObjectIdOf(&other), id);
}
