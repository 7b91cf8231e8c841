#pragma once
#include <vector>

#include "game/data/UserDataManager.h"

/// What the save flows driver and its check agree on.
namespace saveflows {

/// The multiplied clear bonus the driver credits (any amount will do; one that no
/// other sum of the flows makes is easy to count).
inline constexpr int BONUS = 7;

struct Ware {
    Goods goods;
    int id;
    int price;
};

/// What the driver buys: characters and room objects that are not on the reward track.
inline const std::vector<Ware>& Bought() {
    static const std::vector<Ware> wares = {
        {Goods::Ch, 2, 750},        {Goods::Ch, 6, 2500},     {Goods::BaseMain, 1, 500}, {Goods::BaseMain, 2, 800},
        {Goods::BaseMain, 3, 1200}, {Goods::BaseSub, 7, 600}, {Goods::BaseSub, 8, 800},
    };
    return wares;
}

}  // namespace saveflows
