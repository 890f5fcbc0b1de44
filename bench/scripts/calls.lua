-- Calls of a script function and of library functions in a loop.
local function add(a, b)
  return a + b
end

local s = 0
for i = 1, 4000000 do
  s = (add(s, i % 7) + #tostring(i) + math.floor(math.abs(-2.5))) % 1000003
end
print(s)
