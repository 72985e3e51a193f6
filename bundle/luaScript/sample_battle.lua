-- One battle on the sample tables of data/: two small armies meet on a
-- 9 x 12 field. Read by battle_runner.play.
return {
    mapWidth = 9,
    mapHeight = 12,
    -- the sides' deployment bounds: race, direction, first row, last row, kind
    raceMoves = {
        { 1, 0, 0, 3, race_move_type_auto },
        { 2, 4, 8, 11, race_move_type_auto },
    },
    -- movement order of a round: race and movement mode
    moves = {
        { 1, move_strategy_autoMonster },
        { 2, move_strategy_autoMonster },
    },
    maxRounds = 12,
    -- battle parameter rows, in thousandths
    params = {
        { 1001, 300, 10, 1000, 900, 0, 0, 0 },
        { 1002, 50, 1000, 0, 0, 0, 0, 0 },
        { 1003, 0, 0, 0, 0, 0, 0, 0 },
        { 1004, 1000, 1000, 500, 1000, 1500, 0, 0 },
        { 1006, 900, 1100, 0, 0, 0, 0, 0 },
        { 1010, 1000, 1000, 1000, 1000, 1000, 1000, 1000 },
        { 1011, 1000, 1000, 1000, 1000, 1000, 1000, 1000 },
        { 1012, 1000, 1000, 1000, 1000, 1000, 1000, 1000 },
        { 1013, 1000, 1000, 1000, 1000, 1000, 1000, 1000 },
    },
    units = {
        -- race 1: a knight, two swordsmen and an archer
        { tag = 1, race = 1, x = 4, y = 1, dir = { 1, 1 }, life = 420, level = 3, priority = 5,
          physAtk = 70, physDef = 30, magicDef = 10, hit = 20, dodge = 5, critical = 10,
          movePoint = 2, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100001, type = 0, effects = { { 1002, 60 }, { 1001, 40 } } } },
        { tag = 2, race = 1, x = 2, y = 2, dir = { 1, 1 }, life = 300, level = 2, priority = 4,
          physAtk = 55, physDef = 20, magicDef = 5, hit = 15, dodge = 10, critical = 5,
          movePoint = 2, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100002, type = 0, effects = { { 1001, 100 } } } },
        { tag = 3, race = 1, x = 6, y = 2, dir = { 1, 1 }, life = 300, level = 2, priority = 4,
          physAtk = 55, physDef = 20, magicDef = 5, hit = 15, dodge = 10, critical = 5,
          movePoint = 2, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100002, type = 0, effects = { { 1001, 100 } } } },
        { tag = 4, race = 1, x = 4, y = 0, dir = { 1, 1 }, life = 220, level = 2, priority = 2,
          physAtk = 45, physDef = 10, magicDef = 10, hit = 25, dodge = 15, critical = 15,
          movePoint = 1, armor = 2, searchRange = 9, activeRange = 8,
          skill = { id = 100003, type = 0, effects = { { 1001, 100 } } } },
        -- race 2: a brute, three raiders
        { tag = 11, race = 2, x = 4, y = 10, dir = { 1, -1 }, life = 520, level = 3, priority = 5,
          physAtk = 80, physDef = 25, magicDef = 5, hit = 10, dodge = 0, critical = 10,
          movePoint = 1, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100011, type = 0, effects = { { 1002, 50 }, { 1001, 50 } } } },
        { tag = 12, race = 2, x = 1, y = 9, dir = { 1, -1 }, life = 260, level = 2, priority = 3,
          physAtk = 50, physDef = 15, magicDef = 5, hit = 15, dodge = 20, critical = 5,
          movePoint = 3, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100012, type = 0, effects = { { 1001, 100 } } } },
        { tag = 13, race = 2, x = 7, y = 9, dir = { 1, -1 }, life = 260, level = 2, priority = 3,
          physAtk = 50, physDef = 15, magicDef = 5, hit = 15, dodge = 20, critical = 5,
          movePoint = 3, armor = 1, searchRange = 1, activeRange = 8,
          skill = { id = 100012, type = 0, effects = { { 1001, 100 } } } },
        { tag = 14, race = 2, x = 4, y = 11, dir = { 1, -1 }, life = 240, level = 2, priority = 2,
          physAtk = 45, physDef = 10, magicDef = 10, hit = 20, dodge = 10, critical = 10,
          movePoint = 2, armor = 2, searchRange = 9, activeRange = 8,
          skill = { id = 100013, type = 0, effects = { { 1001, 100 } } } },
    },
    -- scene objects: kind, tag, cell
    scene = {
        { tag = 31, type = SCENE_OBJECT_TYPE_ROCK, x = 3, y = 5 },
        { tag = 32, type = SCENE_OBJECT_TYPE_TREE, x = 5, y = 6 },
    },
}
