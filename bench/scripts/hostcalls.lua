-- Calls into the host: an object's property written and read through accessor
-- functions (as a host object's are), and library functions, in a loop.
local Component = {}
Component.__index = function(self, key)
  if key == "Tag" then return rawget(self, "_tag") end
end
Component.__newindex = function(self, key, value)
  if key == "Tag" then rawset(self, "_tag", value) end
end
local c = setmetatable({_tag = 0}, Component)

local s = 0
for i = 1, 2000000 do
  c.Tag = i % 1000
  s = (s + c.Tag + string.byte(string.char(65 + i % 26))) % 1000003
end
print(s)
