-- Strings built by appends, then scanned character by character and searched.
local total = 0
for k = 1, 60000 do
  local s = ''
  for i = 1, 50 do s = s .. tostring((i * k) % 10) end
  local digits = 0
  for i = 1, #s do
    if s:sub(i, i) == '7' then digits = digits + 1 end
  end
  total = total + digits + (s:find('77', 1, true) or 0) + #s:sub(10, 29)
end
print(total)
