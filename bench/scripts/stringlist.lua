-- A string list: appends, a sort, a walk over the items and look-ups.
local function indexOf(list, s)
  for i = 1, #list do
    if list[i] == s then return i - 1 end
  end
  return -1
end

local total = 0
for k = 1, 24 do
  local sl = {}
  for i = 1, 20000 do sl[#sl + 1] = tostring((i * 7919 + k) % 20011) end
  table.sort(sl)
  for i = 1, #sl do total = total + #sl[i] end
  total = total + indexOf(sl, "5000") + indexOf(sl, "12345")
end
print(total)
