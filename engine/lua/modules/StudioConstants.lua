-- StudioConstants: the armature runtime's enumerations in the ccs table.
ccs = ccs or {}

-- The kinds of movement event an armature's movement handler receives.
ccs.MovementEventType = { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 }

return ccs
